#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/ui/Page.h"

namespace velkaro {

// The app's error alert, its title, its general message and the close button, on the page;
// completes when the alert is closed.
platform::async::Task<> ShowErrorAlert(std::shared_ptr<platform::ui::Page> page);
// The same on the application's main page; completes at once when there is none.
platform::async::Task<> ShowErrorAlertOnMainPage();

}  // namespace velkaro
