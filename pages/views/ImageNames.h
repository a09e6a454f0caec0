#pragma once

#include <string_view>

namespace velkaro {

// The image files of the pages and views (the image loader's folder).
struct ImageNames {
  // The info page's picture.
  static constexpr std::string_view InfoLogo = "info_logo.png";
  // The ten-tab page's previous item; the keypad's delete key shows it too.
  static constexpr std::string_view Previous = "icon_previous.png";
  // The keypad's hide key.
  static constexpr std::string_view HideKeypad = "icon_keypad_hide.png";

  // The app's logo, on the feature flag page and the sign-in page.
  static constexpr std::string_view AppLogo = "app_logo.png";
};

}  // namespace velkaro
