#pragma once

#include <memory>

#include "pages/RootFlyoutPage.h"

namespace velkaro {

// The application's main page while that is a root flyout page; none otherwise.
std::shared_ptr<RootFlyoutPage> CurrentRootPage();

// Whether the root page taken before a wait is still the main page: work that waited keeps to
// it, and does nothing on the next one, a new session's or workspace's. Held weakly, a replaced
// root page goes with its session.
bool IsCurrentRootPage(const std::weak_ptr<RootFlyoutPage>& root);

}  // namespace velkaro
