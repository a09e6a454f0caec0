#pragma once

#include <string>

namespace platform::render {

// A font by family, pixel size and weight; DejaVu Sans unless said otherwise.
struct Font {
  std::string Family = "DejaVu Sans";
  double Size = 12.0;
  bool Bold = false;
};

}  // namespace platform::render
