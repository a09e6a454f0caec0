#pragma once

#include <cstdint>
#include <vector>

namespace platform::ui {

// Pixels in the drawing library's layout: 32-bit ARGB with premultiplied alpha, row after row.
struct Bitmap {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  // Drawn in place of an image that could not be loaded.
  bool IsPlaceholder = false;

  uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

}  // namespace platform::ui
