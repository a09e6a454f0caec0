#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/Color.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ImageSource.h"

namespace platform::ui {

// Loads file images by name from the program's resource folder: PNG and WebP, told apart by
// their content. A name may only name a file inside the folder. A missing, unreadable or
// outside file gives the placeholder, never a failure. Loaded images are kept by name.
class ImageLoader {
 public:
  static constexpr int kPlaceholderSize = 16;

  static void SetResourceDirectory(std::filesystem::path directory);
  static std::filesystem::path ResourceDirectory();

  // The image of the source; null for an empty source.
  static std::shared_ptr<const Bitmap> Load(const ImageSource& source);
  // The image with every pixel in the colour, each keeping its own opacity.
  static Bitmap Tint(const Bitmap& bitmap, core::Color color);
  // Forgets the kept images.
  static void ClearCache();
};

}  // namespace platform::ui
