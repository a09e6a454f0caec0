#pragma once

#include <string>
#include <string_view>

namespace platform::json {

// How a member's declared name becomes its JSON name.
enum class NamingPolicy {
  // "ExpiresIn" -> "expiresIn"; a leading run of capitals is lowered as one ("URLText" ->
  // "urlText").
  CamelCase,
  AsDeclared,
};

std::string ApplyNaming(NamingPolicy policy, std::string_view declaredName);

}  // namespace platform::json
