#pragma once

#include <string>

namespace platform::ui {

// A toolkit font description: a family ("" is the toolkit's default font), a size in device
// units and the weight.
struct Font {
  std::string Family;
  double Size = 14;
  bool Bold = false;

  static constexpr const char* kDefaultFamily = "DejaVu Sans";

  // The toolkit's default font: default family, size and weight.
  bool IsDefault() const { return *this == Font{}; }
  // The family a platform font is made from: the fallback for the default font.
  std::string PlatformFamily(const std::string& fallback = kDefaultFamily) const {
    return Family.empty() ? fallback : Family;
  }
  bool operator==(const Font&) const = default;
};

}  // namespace platform::ui
