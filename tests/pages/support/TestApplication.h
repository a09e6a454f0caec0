#pragma once

#include "platform/core/Color.h"
#include "platform/ui/Application.h"

namespace velkaro::test {

// The application of the page tests: its resources hold the button styles that the shell gives
// the app's, in colours of the tests' own.
class TestApplication : public platform::ui::Application {
 public:
  static inline const platform::core::Color KeyBackground =
      platform::core::Color::FromRgb(40, 90, 160);
  static inline const platform::core::Color SideKeyBackground =
      platform::core::Color::FromRgb(120, 120, 120);
  static inline const platform::core::Color KeyText = platform::core::Color::FromRgb(255, 255, 255);

  TestApplication();
};

}  // namespace velkaro::test
