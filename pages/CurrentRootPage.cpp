#include "pages/CurrentRootPage.h"

#include "platform/ui/Application.h"

namespace velkaro {

std::shared_ptr<RootFlyoutPage> CurrentRootPage() {
  auto* application = platform::ui::Application::Current();
  return application ? std::dynamic_pointer_cast<RootFlyoutPage>(application->MainPage()) : nullptr;
}

}  // namespace velkaro
