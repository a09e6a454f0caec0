#pragma once

#include <string>

namespace platform::ui {

// An image by file name from the program's resources; no name means no image. Bound texts
// convert to file image sources.
struct ImageSource {
  std::string File;

  static ImageSource FromFile(std::string file) { return ImageSource{std::move(file)}; }
  bool IsEmpty() const { return File.empty(); }
  bool operator==(const ImageSource&) const = default;
};

}  // namespace platform::ui
