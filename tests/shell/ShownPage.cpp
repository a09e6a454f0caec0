#include "ShownPage.h"

#include "pages/LoadingPage.h"
#include "pages/LoginPage.h"
#include "platform/ui/NavigationPage.h"
#include "shell/StandInPage.h"

namespace velkaro::testing {

namespace {

std::string PageClass(const platform::ui::Page& page) {
  if (dynamic_cast<const LoginPage*>(&page) != nullptr) return "LoginPage";
  if (dynamic_cast<const LoadingPage*>(&page) != nullptr) return "LoadingPage";
  if (dynamic_cast<const StandInPage*>(&page) != nullptr) {
    return "StandInPage(" + page.Title() + ")";
  }
  return "other";
}

}  // namespace

std::string ShownPage(const platform::ui::Application& application) {
  const auto& page = application.MainPage();
  if (!page) return "none";
  if (const auto* navigation = dynamic_cast<const platform::ui::NavigationPage*>(page.get())) {
    return "NavigationPage > " + PageClass(*navigation->RootPage());
  }
  return PageClass(*page);
}

}  // namespace velkaro::testing
