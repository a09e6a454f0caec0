/*
 * Finds the root flyout page through the running application and compares it with one remembered
 * earlier.
 */
#include "pages/CurrentRootPage.h"

#include "platform/ui/Application.h"

namespace velkaro {

std::shared_ptr<RootFlyoutPage> CurrentRootPage() {
  auto* application = platform::ui::Application::Current();
  return application ? std::dynamic_pointer_cast<RootFlyoutPage>(application->MainPage()) : nullptr;
}

bool IsCurrentRootPage(const std::weak_ptr<RootFlyoutPage>& root) {
  const auto current = CurrentRootPage();
  // Current is tested first: an expired root locks to null, and two nulls would compare equal.
  return current && current == root.lock();
}

}  // namespace velkaro
