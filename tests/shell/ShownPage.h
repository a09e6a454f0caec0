#pragma once

#include <string>

#include "platform/ui/Application.h"

namespace velkaro::testing {

// The class of the application's main page without its namespace ("LoginPage"); inside a
// navigation page as "NavigationPage > <class of its root>"; "none" without a main page.
std::string ShownPage(const platform::ui::Application& application);

// What ShownPage gives for the pages a start shows, and the event the start ends with.
inline constexpr const char* Root = "RootFlyoutPage";
inline constexpr const char* Start = "NavigationPage > CellListPage";
inline constexpr const char* SecondStart = "NavigationPage > LoginPage";
inline constexpr const char* StartupEvent = "AppStartupCompleted";

}  // namespace velkaro::testing
