#pragma once

#include <string_view>

namespace velkaro {

// The keys of the button styles in the application's resources; the shell puts the styles
// there, the pages and views look them up.
struct StyleKeys {
  static constexpr std::string_view ConfirmButton = "ConfirmButtonStyle";
  static constexpr std::string_view CancelButton = "CancelButtonStyle";
  static constexpr std::string_view KeyButton = "KeyButtonStyle";
  static constexpr std::string_view SideKeyButton = "SideKeyButtonStyle";
  // The field grid and the launcher list's cells: the local-time converter.
  static constexpr std::string_view LocalTimeConverter = "LocalTimeConverter";
};

}  // namespace velkaro
