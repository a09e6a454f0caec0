#pragma once

#include <optional>
#include <string>

namespace velkaro {

// fallback when value is absent, empty or white space only; value itself, untrimmed, otherwise.
std::optional<std::string> TextOrFallback(const std::optional<std::string>& value,
                                          const std::optional<std::string>& fallback);

}  // namespace velkaro
