#pragma once

#include <memory>

#include "pages/RootFlyoutPage.h"

namespace velkaro {

// The application's main page while that is a root flyout page; none otherwise.
std::shared_ptr<RootFlyoutPage> CurrentRootPage();

}  // namespace velkaro
