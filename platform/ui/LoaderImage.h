#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Image.h"

namespace platform::ui {

// A change applied to an image when it is drawn.
class ImageTransformation {
 public:
  virtual ~ImageTransformation() = default;
};

// Tints the image's opaque pixels with one colour, given as a colour text ("#RRGGBB").
class TintTransform final : public ImageTransformation {
 public:
  explicit TintTransform(std::string hexColor);
  const std::string& HexColor() const { return hexColor_; }
  // Throws FormatError for a text that is no colour.
  core::Color TintColor() const;

 private:
  std::string hexColor_;
};

// An image view of the image-loading kit: an image with a list of transformations.
class LoaderImage : public Image {
 public:
  using Transformations = std::vector<std::shared_ptr<const ImageTransformation>>;

  const Transformations& GetTransformations() const { return transformations_; }
  void SetTransformations(Transformations transformations);

 private:
  Transformations transformations_;
};

}  // namespace platform::ui
