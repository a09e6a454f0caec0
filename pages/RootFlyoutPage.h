#pragma once

#include <cstddef>
#include <memory>

#include "pages/DashboardCarouselPage.h"
#include "pages/FlyoutMenuPage.h"
#include "platform/core/Connection.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/IDisposable.h"
#include "platform/ui/NavigationPage.h"
#include "server/ICurrentContextService.h"

namespace velkaro {

// The main screen once a user context exists: the menu beside one detail navigation that starts
// with the dashboard and onto which every later screen is pushed. Pages leaving the detail
// navigation are disposed. Dropping a root page releases its menu, dashboard and detail pages
// with their connections; whoever replaces it may dispose it first. Main thread.
class RootFlyoutPage final : public platform::ui::FlyoutPage, public platform::ui::IDisposable {
 public:
  // The dashboard keeps the rights current now; without a context it holds none.
  static std::shared_ptr<RootFlyoutPage> Create(std::shared_ptr<ICurrentContextService> service);

  const std::shared_ptr<FlyoutMenuPage>& Menu() const { return menu_; }
  const std::shared_ptr<DashboardCarouselPage>& Dashboard() const { return dashboard_; }
  platform::ui::NavigationPage& DetailNavigation() const { return *detail_; }

  // Removes the count topmost pages of the detail navigation, topmost first, and disposes them.
  // The dashboard stays: a count reaching it removes all pages above it and is logged.
  void PopPages(std::size_t count);

  // Disposes the modal pages, then the detail navigation's pages, each once.
  void Dispose() override;

 private:
  RootFlyoutPage() = default;

  std::shared_ptr<DashboardCarouselPage> dashboard_;
  std::shared_ptr<platform::ui::NavigationPage> detail_;
  std::shared_ptr<FlyoutMenuPage> menu_;
  platform::core::Connection popped_;
  bool disposed_ = false;
};

}  // namespace velkaro
