/*
 * Shows the error alert with texts from the resources; an absent text is passed as an empty one.
 */
#include "util/ShowErrorAlert.h"

#include <utility>

#include "platform/ui/Application.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

// The page is taken by value, so the suspended coroutine keeps it alive until the alert closes.
platform::async::Task<> ShowErrorAlert(std::shared_ptr<platform::ui::Page> page) {
  co_await page->DisplayAlert(TextResourceSet3::ErrorTitleText().value_or(""),
                              TextResourceSet3::ErrorMessageText().value_or(""),
                              TextResourceSet3::AlertCloseText().value_or(""));
}

platform::async::Task<> ShowErrorAlertOnMainPage() {
  auto* application = platform::ui::Application::Current();
  if (application == nullptr || !application->MainPage()) {
    return platform::async::Task<>::Completed();
  }
  return ShowErrorAlert(application->MainPage());
}

}  // namespace velkaro
