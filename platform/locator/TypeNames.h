#pragma once

#include <string>
#include <typeinfo>

namespace platform::locator {

// Name of a class without its namespaces or enclosing scopes ("SyncCoordinator"); template
// arguments are kept as written.
std::string ClassName(const std::type_info& type);

}  // namespace platform::locator
