/*
 * Names the page an application shows by its dynamic class, so tests can compare screens as plain
 * strings.
 */
#include "ShownPage.h"

#include <typeinfo>

#include "platform/core/TypeName.h"
#include "platform/ui/NavigationPage.h"

namespace velkaro::testing {

namespace {

std::string PageClass(const platform::ui::Page& page) {
  const std::string name = platform::core::DemangledName(typeid(page));
  const std::size_t colons = name.rfind("::");
  // For "ui::LoginPage", colons is 2 and the + 2 skips the separator, leaving "LoginPage"; a name
  // without "::" is returned whole.
  return colons == std::string::npos ? name : name.substr(colons + 2);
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
