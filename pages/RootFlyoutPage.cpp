/*
 * Assembles the main screen from a dashboard inside a detail navigation and a menu as its flyout.
 * Disposal of detail pages depends on how they leave: a pop goes through the Popped subscription
 * made in Create, a removal through PopPages, and whatever is still stacked or modal when the
 * screen ends through Dispose.
 */
#include "pages/RootFlyoutPage.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/locator/Locator.h"
#include "platform/ui/Navigation.h"

namespace velkaro {

namespace ui = platform::ui;

std::shared_ptr<RootFlyoutPage> RootFlyoutPage::Create(
    std::shared_ptr<ICurrentContextService> service) {
  std::shared_ptr<RootFlyoutPage> page(new RootFlyoutPage());
  // The context is read here, ahead of the move that hands service to the menu and leaves this
  // pointer null.
  page->dashboard_ = DashboardCarouselPage::Create(service ? service->Current() : nullptr);
  page->detail_ = std::make_shared<ui::NavigationPage>(page->dashboard_);
  page->SetDetail(page->detail_);
  page->menu_ = FlyoutMenuPage::Create(std::move(service));
  page->SetFlyout(page->menu_);
  // The menu opens from the bar's menu button only (a swipe turns the dashboard's pages), and
  // the page adds no padding around its detail.
  page->SetIsGestureEnabled(false);
  page->SetPadding({});
  page->popped_ = page->detail_->Popped().Subscribe(
      [](const ui::PoppedArgs& args) { ui::DisposeIfDisposable(args.Page.get()); });
  return page;
}

// Removals raise no Popped, so the removed pages are disposed here.
void RootFlyoutPage::PopPages(std::size_t count) {
  ui::Navigation& navigation = detail_->StackNavigation();
  const std::vector<std::shared_ptr<ui::Page>> stack = navigation.NavigationStack();
  const std::size_t above = stack.size() - 1;
  if (count > above) {
    platform::locator::Locator::Current().GetLogger<RootFlyoutPage>()->Warn(
        "Asked to remove " + std::to_string(count) + " pages above the dashboard, which has " +
        std::to_string(above) + ".");
    count = above;
  }
  // The loop indexes the copy taken above, which removals do not shift. With four pages and a
  // count of 5, count becomes 3 and indices 3, 2 and 1 go, leaving the dashboard at 0.
  for (std::size_t i = 1; i <= count; ++i) {
    const auto& page = stack[stack.size() - i];
    navigation.RemovePage(page);
    ui::DisposeIfDisposable(page.get());
  }
}

void RootFlyoutPage::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (const auto& page : detail_->StackNavigation().ModalStack())
    ui::DisposeIfDisposable(page.get());
  for (const auto& page : detail_->StackNavigation().NavigationStack())
    ui::DisposeIfDisposable(page.get());
}

}  // namespace velkaro
