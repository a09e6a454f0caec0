/*
 * Sizes a view from the pixel dimensions of the bitmap the loader returns for its source, and asks
 * for a new measure when that source changes.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/ImageLoader.h"

namespace platform::ui {

const BindableProperty Image::SourceProperty =
    BindableProperty::Create<ImageSource, Image>("Source");

Size Image::OnMeasure(double widthConstraint, double heightConstraint) {
  const auto bitmap = ImageLoader::Load(Source());
  if (!bitmap || bitmap->Width == 0 || bitmap->Height == 0) return Size{};
  const double width = bitmap->Width;
  const double height = bitmap->Height;
  // The 1.0 stops enlargement: 200 by 100 pixels in a width of 50 gives 0.25, so 50 by 25.
  const double scale = std::min({1.0, widthConstraint / width, heightConstraint / height});
  return Size{width * scale, height * scale};
}

void Image::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &SourceProperty) InvalidateMeasure();
}

}  // namespace platform::ui
