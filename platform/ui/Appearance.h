#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Color.h"

namespace platform::ui {

// Class-wide default values of one native control class. Native views made afterwards start
// with them; values set on a view itself override them.
class AppearanceProxy {
 public:
  // A colour property by name ("BarTintColor", "TintColor", "TitleTextColor", ...).
  void SetColor(const std::string& property, core::Color color);
  // A colour for a control state (0 normal).
  void SetColorForState(const std::string& property, int state, core::Color color);

  const std::map<std::string, core::Color>& Colors() const { return colors_; }

  static std::string StateKey(const std::string& property, int state);

 private:
  std::map<std::string, core::Color> colors_;
};

// The appearance proxies of the native control classes. Main thread only.
class Appearance {
 public:
  // The proxy of the class, made on first use.
  static AppearanceProxy& For(std::string_view nativeClass);
  // Forgets every default; for tests.
  static void Reset();
};

}  // namespace platform::ui
