#pragma once

#include "platform/ui/ImageSource.h"
#include "platform/ui/View.h"

namespace platform::ui {

// An image from a file name, sized by the image and scaled down to fit its constraints with
// its aspect kept; an empty source shows nothing.
class Image : public View {
 public:
  static const BindableProperty SourceProperty;

  ImageSource Source() const { return GetValue<ImageSource>(SourceProperty); }
  void SetSource(const ImageSource& value) { SetValue(SourceProperty, value); }

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void OnPropertyChanged(const BindableProperty& property) override;
};

}  // namespace platform::ui
