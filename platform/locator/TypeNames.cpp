#include "platform/locator/TypeNames.h"

#include "platform/core/TypeName.h"

namespace platform::locator {

std::string ClassName(const std::type_info& type) {
  const std::string full = core::DemangledName(type);
  // Only a "::" outside template arguments and parameter lists separates a scope.
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') {
      ++depth;
    } else if (c == '>' || c == ')') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

}  // namespace platform::locator
