/*
 * Turns the first answer to a dialog into the result of one of three tasks, picked by the dialog's
 * kind. Press and Dismiss both end in Finish, which takes the dialog off the queue and then
 * completes that task. The other two tasks stay pending.
 */
#include "platform/ui/PageDialog.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/ui/PageDialogQueue.h"

namespace platform::ui {

PageDialog::PageDialog(PageDialogKind kind, std::string title, std::string message,
                       std::optional<std::string> accept, std::string cancel,
                       std::optional<std::string> destruction, std::vector<std::string> buttons)
    : kind_(kind),
      title_(std::move(title)),
      message_(std::move(message)),
      accept_(std::move(accept)),
      cancel_(std::move(cancel)),
      destruction_(std::move(destruction)),
      buttons_(std::move(buttons)) {}

void PageDialog::Press(const std::string& text) {
  // Buttons are matched by exact text, and this check comes before the one for an earlier answer,
  // so an unknown text throws even on an answered dialog.
  const bool offered = text == cancel_ || (accept_ && text == *accept_) ||
                       (destruction_ && text == *destruction_) ||
                       std::find(buttons_.begin(), buttons_.end(), text) != buttons_.end();
  if (!offered) throw core::ArgumentError("The dialog offers no button \"" + text + "\".");
  Finish(text);
}

void PageDialog::Dismiss() { Finish(std::nullopt); }

void PageDialog::Finish(std::optional<std::string> pressed) {
  if (answered_) return;
  answered_ = true;
  // The queue may hold the last reference to this dialog, so it is kept until the method returns.
  // Null when the dialog was never queued.
  const std::shared_ptr<PageDialog> keep = PageDialogQueue::Instance().Remove(this);
  switch (kind_) {
    case PageDialogKind::Alert:
      dismissed_.TrySetResult();
      break;
    case PageDialogKind::Confirmation:
      // With accept "Yes" and cancel "No", pressing "Yes" gives true; pressing "No" or dismissing
      // gives false.
      answer_.TrySetResult(pressed.has_value() && accept_ && *pressed == *accept_);
      break;
    case PageDialogKind::ActionSheet:
      choice_.TrySetResult(std::move(pressed));
      break;
  }
}

}  // namespace platform::ui
