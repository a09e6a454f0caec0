/*
 * Stores image transformations for a view and parses a tint's colour text only when the colour is
 * asked for.
 */
#include "platform/ui/LoaderImage.h"

namespace platform::ui {

TintTransform::TintTransform(std::string hexColor) : hexColor_(std::move(hexColor)) {}

core::Color TintTransform::TintColor() const { return core::Color::FromHex(hexColor_); }

void LoaderImage::SetTransformations(Transformations transformations) {
  transformations_ = std::move(transformations);
}

}  // namespace platform::ui
