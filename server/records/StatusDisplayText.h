#pragma once

#include <optional>
#include <string>

namespace velkaro {

// The display form of a status code, wherever such codes are shown.
std::string StatusDisplayText(const std::optional<std::string>& status);

}  // namespace velkaro
