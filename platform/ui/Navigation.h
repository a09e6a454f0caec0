#pragma once

#include <memory>
#include <vector>

#include "platform/async/Task.h"

namespace platform::ui {

class NavigationPage;
class Page;

// Moves between pages. Stack operations act on the navigation page this navigation belongs to;
// modal operations act on the application's one modal stack. Every operation changes the
// stacks, raises the appearing and disappearing events, and completes its task on a later turn
// of the main loop. "Animated" is only recorded.
class Navigation {
 public:
  // Null for the application's navigation, which has no stack of its own.
  explicit Navigation(NavigationPage* owner);

  // Throws InvalidOperationError for a page already on a stack, or without a navigation page.
  async::Task<> Push(std::shared_ptr<Page> page, bool animated = true);
  // The popped page; null (and no change) when only the root is left.
  async::Task<std::shared_ptr<Page>> Pop(bool animated = true);
  async::Task<> PopToRoot(bool animated = true);
  // Takes the page off the stack without animation; the root cannot be removed.
  void RemovePage(const std::shared_ptr<Page>& page);

  async::Task<> PushModal(std::shared_ptr<Page> page, bool animated = true);
  // The popped modal page; null when the modal stack is empty.
  async::Task<std::shared_ptr<Page>> PopModal(bool animated = true);

  std::vector<std::shared_ptr<Page>> NavigationStack() const;
  std::vector<std::shared_ptr<Page>> ModalStack() const;
  bool LastAnimated() const { return lastAnimated_; }

 private:
  NavigationPage& Owner() const;

  NavigationPage* owner_;
  bool lastAnimated_ = true;
};

}  // namespace platform::ui
