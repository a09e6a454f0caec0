#pragma once

#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "platform/async/TaskCompletionSource.h"

namespace platform::ui {

enum class PageDialogKind { Alert, Confirmation, ActionSheet };
BOOST_DESCRIBE_ENUM(PageDialogKind, Alert, Confirmation, ActionSheet)

// One page dialog waiting for its answer. The first answer completes the dialog's task and
// takes it off the queue; later answers do nothing.
class PageDialog {
 public:
  PageDialog(PageDialogKind kind, std::string title, std::string message,
             std::optional<std::string> accept, std::string cancel,
             std::optional<std::string> destruction, std::vector<std::string> buttons);

  PageDialogKind Kind() const { return kind_; }
  const std::string& Title() const { return title_; }
  const std::string& Message() const { return message_; }
  const std::optional<std::string>& Accept() const { return accept_; }
  const std::string& Cancel() const { return cancel_; }
  const std::optional<std::string>& Destruction() const { return destruction_; }
  const std::vector<std::string>& Buttons() const { return buttons_; }
  bool IsAnswered() const { return answered_; }

  // Presses the button with the text: the accept or cancel button of an alert, any button of
  // an action sheet (its cancel and destruction buttons included). Throws ArgumentError for a
  // text the dialog does not offer.
  void Press(const std::string& text);
  // Closes the dialog without a button: an alert is dismissed, a confirmation answers false,
  // an action sheet answers none.
  void Dismiss();

  async::Task<> Dismissed() const { return dismissed_.GetTask(); }
  async::Task<bool> Answer() const { return answer_.GetTask(); }
  async::Task<std::optional<std::string>> Choice() const { return choice_.GetTask(); }

 private:
  void Finish(std::optional<std::string> pressed);

  PageDialogKind kind_;
  std::string title_;
  std::string message_;
  std::optional<std::string> accept_;
  std::string cancel_;
  std::optional<std::string> destruction_;
  std::vector<std::string> buttons_;
  bool answered_ = false;
  async::TaskCompletionSource<void> dismissed_;
  async::TaskCompletionSource<bool> answer_;
  async::TaskCompletionSource<std::optional<std::string>> choice_;
};

}  // namespace platform::ui
