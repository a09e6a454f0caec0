#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Renderer.h"

namespace platform::ui {

// The rounded-corner view's renderer: the layer takes the view's corner radius.
class RoundedCornerViewRenderer : public Renderer {
 protected:
  void OnElementChanged(const ElementChangedArgs& args) override;
};

// The entry's renderer, over a native text field.
class EntryRenderer : public Renderer {
 public:
  NativeTextField& TextField() const { return static_cast<NativeTextField&>(View()); }

 protected:
  std::shared_ptr<NativeView> CreateNativeView() override;
};

// The search bar's renderer, over a native search bar.
class SearchBarRenderer : public Renderer {
 public:
  NativeSearchBar& SearchBar() const { return static_cast<NativeSearchBar&>(View()); }

 protected:
  std::shared_ptr<NativeView> CreateNativeView() override;
};

// The button's renderer, with the text and font operations buttons are measured by.
class ButtonRenderer : public Renderer {
 public:
  // The bounds of the text wrapped within the width and a large fixed height.
  static Rect TextBoundingRect(std::string_view text, const Font& font, double maxWidth);
  // The text on one line.
  static Size TextSize(std::string_view text, const Font& font);
  // The platform font of a toolkit font: the fallback for the toolkit's default font.
  static Font ToPlatformFont(const Font& font, const Font& fallback);

 protected:
  std::shared_ptr<NativeView> CreateNativeView() override;
};

// The navigation page's renderer: its bar is a native navigation bar, made with the bar
// appearance of the moment.
class NavigationPageRenderer : public Renderer {
 public:
  NativeView& Bar() const { return *bar_; }

 protected:
  std::shared_ptr<NativeView> CreateNativeView() override;

 private:
  std::shared_ptr<NativeView> bar_;
};

}  // namespace platform::ui
