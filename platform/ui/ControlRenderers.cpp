/*
 * Creates the native view behind each control and passes button text measurement on to the text
 * measurer. Where the header offers a typed accessor, it static_casts View(), so the type made in
 * CreateNativeView has to match that cast.
 */
#include "platform/ui/ControlRenderers.h"

#include "platform/ui/RoundedCornerView.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

void RoundedCornerViewRenderer::OnElementChanged(const ElementChangedArgs& args) {
  Renderer::OnElementChanged(args);
  // The cast gives null both for a null new element and for one of another type; the layer's
  // radius is left as it was then.
  if (const auto* view = dynamic_cast<const RoundedCornerView*>(args.NewElement)) {
    View().SetCornerRadius(view->CornerRadius());
  }
}

std::shared_ptr<NativeView> EntryRenderer::CreateNativeView() {
  return std::make_shared<NativeTextField>();
}

std::shared_ptr<NativeView> SearchBarRenderer::CreateNativeView() {
  return std::make_shared<NativeSearchBar>();
}

Rect ButtonRenderer::TextBoundingRect(std::string_view text, const Font& font, double maxWidth) {
  return TextMeasurer::BoundingRect(text, font, maxWidth);
}

Size ButtonRenderer::TextSize(std::string_view text, const Font& font) {
  return TextMeasurer::SingleLineSize(text, font);
}

Font ButtonRenderer::ToPlatformFont(const Font& font, const Font& fallback) {
  // IsDefault compares family, size and weight together, so a font with an empty family but size
  // 20 is not the default and comes back unchanged, empty family included.
  return font.IsDefault() ? fallback : font;
}

std::shared_ptr<NativeView> ButtonRenderer::CreateNativeView() {
  return std::make_shared<NativeView>("Button");
}

std::shared_ptr<NativeView> NavigationPageRenderer::CreateNativeView() {
  auto view = std::make_shared<NativeView>("NavigationController");
  // Bar() dereferences bar_, so it may be called only after this method has run.
  bar_ = std::make_shared<NativeView>("NavigationBar");
  view->AddSubview(bar_);
  return view;
}

}  // namespace platform::ui
