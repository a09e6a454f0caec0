#pragma once

#include <string>
#include <typeindex>

namespace platform::core {

// The readable form of a mangled type or symbol name; the name itself when it does not
// demangle.
std::string Demangle(const char* mangled);

// The readable name of a type ("platform::core::Culture").
std::string DemangledName(std::type_index type);

}  // namespace platform::core
