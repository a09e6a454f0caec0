/*
 * Turns ABI-mangled names into readable text through a unique_ptr that frees the malloc-allocated
 * buffer, returning the input unchanged when demangling reports failure.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform::core {

std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string DemangledName(std::type_index type) { return Demangle(type.name()); }

}  // namespace platform::core
