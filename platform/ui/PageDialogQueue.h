#pragma once

#include <memory>
#include <vector>

#include "platform/ui/PageDialog.h"

namespace platform::ui {

// The page dialogs on screen, oldest first; the user, the simulated device or a test answers
// them. As the process's end begins (ProcessEnd), every open dialog is dismissed, and every
// dialog shown later as it comes, so that nothing waits for an answer no user will give. Main
// thread only.
class PageDialogQueue {
 public:
  static PageDialogQueue& Instance();

  void Show(std::shared_ptr<PageDialog> dialog);
  const std::vector<std::shared_ptr<PageDialog>>& Pending() const { return pending_; }
  // The oldest unanswered dialog, or null.
  std::shared_ptr<PageDialog> Front() const;

 private:
  friend class PageDialog;
  PageDialogQueue();
  void DismissAll();
  // The removed dialog, kept alive for the caller.
  std::shared_ptr<PageDialog> Remove(const PageDialog* dialog);

  std::vector<std::shared_ptr<PageDialog>> pending_;
};

}  // namespace platform::ui
