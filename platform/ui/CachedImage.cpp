/*
 * Keeps a tint as hex text, turned into a colour on each request, and stores an image's
 * transformations.
 */
#include "platform/ui/CachedImage.h"

namespace platform::ui {

TintTransformation::TintTransformation(std::string hexColor) : hexColor_(std::move(hexColor)) {}

core::Color TintTransformation::TintColor() const { return core::Color::FromHex(hexColor_); }

void CachedImage::SetTransformations(Transformations transformations) {
  transformations_ = std::move(transformations);
}

}  // namespace platform::ui
