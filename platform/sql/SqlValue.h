#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform::sql {

// A value bound to a statement parameter: NULL, integer, real or text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

}  // namespace platform::sql
