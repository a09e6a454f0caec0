#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Page.h"

namespace platform::ui {

class MultiPage;

struct CurrentPageChangedArgs {
  MultiPage* Sender;
};

// A page of child pages of which one, the current page, is shown. The first child added becomes
// the current page; setting none is ignored.
class MultiPage : public Page {
 public:
  const std::vector<std::shared_ptr<Page>>& Children() const { return children_; }
  void Add(std::shared_ptr<Page> child);
  void Remove(const std::shared_ptr<Page>& child);

  const std::shared_ptr<Page>& CurrentPage() const { return current_; }
  // Throws ArgumentError for a page that is not a child.
  void SetCurrentPage(const std::shared_ptr<Page>& page);
  core::Event<CurrentPageChangedArgs>& CurrentPageChanged() { return currentPageChanged_; }

  std::vector<std::shared_ptr<Page>> ShownChildren() const override;
  std::vector<std::shared_ptr<Page>> ChildPages() const override { return children_; }

 protected:
  MultiPage();
  // The current page answers a back request.
  bool OnBackButtonPressed() override;
  void LayoutChildren(double width, double height) override;
  // The area of the current page within the container.
  virtual Rect ChildArea(double width, double height) const;

 private:
  std::vector<std::shared_ptr<Page>> children_;
  std::shared_ptr<Page> current_;
  core::Event<CurrentPageChangedArgs> currentPageChanged_;
};

}  // namespace platform::ui
