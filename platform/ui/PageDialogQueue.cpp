/*
 * Keeps open dialogs in the order they were shown until they are answered. Show appends a dialog,
 * and its answer makes PageDialog call Remove. Once the process's end has begun, Show dismisses a
 * dialog instead of keeping it.
 */
#include "platform/ui/PageDialogQueue.h"

#include <algorithm>

#include "platform/async/MainThread.h"
#include "platform/async/ProcessEnd.h"

namespace platform::ui {

PageDialogQueue::PageDialogQueue() {
  // Registered on the first call of Instance(), which builds the queue.
  async::ProcessEnd::AtEnd([this] { DismissAll(); });
}

PageDialogQueue& PageDialogQueue::Instance() {
  static PageDialogQueue queue;
  return queue;
}

void PageDialogQueue::Show(std::shared_ptr<PageDialog> dialog) {
  async::AssertMainThread("PageDialogQueue::Show");
  if (async::ProcessEnd::HasBegun()) {
    // The dialog was never queued, so Remove finds nothing and the pointer held here keeps it
    // alive.
    dialog->Dismiss();
    return;
  }
  pending_.push_back(std::move(dialog));
}

void PageDialogQueue::DismissAll() {
  // A copy: each leaves the queue as it is dismissed.
  const std::vector<std::shared_ptr<PageDialog>> open = pending_;
  for (const auto& dialog : open) dialog->Dismiss();
}

std::shared_ptr<PageDialog> PageDialogQueue::Front() const {
  return pending_.empty() ? nullptr : pending_.front();
}

std::shared_ptr<PageDialog> PageDialogQueue::Remove(const PageDialog* dialog) {
  auto found = std::find_if(pending_.begin(), pending_.end(),
                            [dialog](const auto& pending) { return pending.get() == dialog; });
  if (found == pending_.end()) return nullptr;
  // Copied before the erase, which could otherwise destroy the dialog while its Finish is still
  // running.
  std::shared_ptr<PageDialog> removed = *found;
  pending_.erase(found);
  return removed;
}

}  // namespace platform::ui
