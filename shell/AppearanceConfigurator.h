#pragma once

#include "platform/core/Color.h"

namespace velkaro {

// Gives the native controls the app's colours through their appearance proxies, once at launch
// before any of them is made, so every bar and control the toolkit makes afterwards starts with
// them. Main thread only.
class AppearanceConfigurator {
 public:
  static const platform::core::Color PrimaryColor;
  static const platform::core::Color SecondaryColor;

  static void Apply();
};

}  // namespace velkaro
