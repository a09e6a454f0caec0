#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Page.h"

namespace platform::ui {

struct PoppedArgs {
  NavigationPage* Sender;
  std::shared_ptr<ui::Page> Page;
};

// A stack of pages around a root page, the top one shown under a navigation bar with the top
// page's title, a back button when there is a page to go back to, and the top page's toolbar
// items.
class NavigationPage : public Page {
 public:
  static constexpr double kBarHeight = 44;

  explicit NavigationPage(std::shared_ptr<Page> root);
  ~NavigationPage() override;

  const std::vector<std::shared_ptr<Page>>& Stack() const { return stack_; }
  std::shared_ptr<Page> RootPage() const { return stack_.front(); }
  std::shared_ptr<Page> CurrentPage() const { return stack_.back(); }
  Navigation& StackNavigation() { return navigation_; }

  // Raised by pops, once per page taken off, the top one first; not by RemovePage.
  core::Event<PoppedArgs>& Popped() { return popped_; }

  std::string BarTitle() const;
  bool HasBackButton() const { return stack_.size() > 1; }
  // The top page's items; for a tabbed or carousel top page its own, then its current child's;
  // ordered by order, then priority.
  std::vector<std::shared_ptr<ToolbarItem>> BarToolbarItems() const;
  // A back request: the top page may handle it; otherwise the top page is popped.
  void RequestBack() { SendBackButtonPressed(); }

  std::vector<std::shared_ptr<Page>> ShownChildren() const override;
  std::vector<std::shared_ptr<Page>> ChildPages() const override;

 protected:
  bool OnBackButtonPressed() override;
  void LayoutChildren(double width, double height) override;

 private:
  friend class Navigation;

  void PushPage(std::shared_ptr<Page> page);
  std::shared_ptr<Page> PopPage();
  void RemoveAt(std::size_t index);

  std::vector<std::shared_ptr<Page>> stack_;
  Navigation navigation_;
  core::Event<PoppedArgs> popped_;
};

}  // namespace platform::ui
