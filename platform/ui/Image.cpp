#include "platform/ui/Image.h"

namespace platform::ui {

const BindableProperty Image::SourceProperty =
    BindableProperty::Create<ImageSource, Image>("Source");

void Image::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &SourceProperty) InvalidateMeasure();
}

}  // namespace platform::ui
