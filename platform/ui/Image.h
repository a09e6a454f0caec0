#pragma once

#include "platform/ui/ImageSource.h"
#include "platform/ui/View.h"

namespace platform::ui {

// An image from a file name; an empty source shows nothing.
class Image : public View {
 public:
  static const BindableProperty SourceProperty;

  ImageSource Source() const { return GetValue<ImageSource>(SourceProperty); }
  void SetSource(const ImageSource& value) { SetValue(SourceProperty, value); }

 protected:
  void OnPropertyChanged(const BindableProperty& property) override;
};

}  // namespace platform::ui
