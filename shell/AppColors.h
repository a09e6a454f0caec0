#pragma once

#include "platform/core/Color.h"

namespace velkaro {

// The app's colour definitions.
class AppColors {
 public:
  // The app's main colour: bars, tints and control colours.
  static platform::core::Color PrimaryColor();
  // The navigation bar's buttons and icons.
  static platform::core::Color SecondaryColor();
  // The navigation bar's title.
  static platform::core::Color BarTitleColor();
};

}  // namespace velkaro
