#pragma once

#include <optional>
#include <string>

namespace velkaro {

// A text as the app shows it: empty when there is none.
inline std::string Text(const std::optional<std::string>& text) { return text.value_or(""); }
inline std::string Text(std::optional<std::string> (*getter)()) { return getter().value_or(""); }

}  // namespace velkaro
