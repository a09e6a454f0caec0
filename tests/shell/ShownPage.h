#pragma once

#include <string>

#include "platform/ui/Application.h"

namespace velkaro::testing {

// The class of the application's main page without its namespace ("LoginPage"); inside a
// navigation page as "NavigationPage > <class of its root>"; "none" without a main page.
std::string ShownPage(const platform::ui::Application& application);

}  // namespace velkaro::testing
