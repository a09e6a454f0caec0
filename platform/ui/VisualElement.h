#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/ui/Element.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Renderer;

// An element that takes space: visibility, enabled state, background, size requests and the
// bounds its parent gave it in the last layout pass (X, Y, Width and Height are -1 until then).
// Layout measures first (Measure) and then places (Layout). A change that affects the size asks
// the root for a new pass, which runs once on the main loop however many changes came in.
class VisualElement : public Element {
 public:
  static const BindableProperty IsVisibleProperty;
  static const BindableProperty IsEnabledProperty;
  static const BindableProperty BackgroundColorProperty;
  static const BindableProperty OpacityProperty;
  static const BindableProperty WidthRequestProperty;
  static const BindableProperty HeightRequestProperty;
  static const BindableProperty XProperty;
  static const BindableProperty YProperty;
  static const BindableProperty WidthProperty;
  static const BindableProperty HeightProperty;

  bool IsVisible() const { return GetValue<bool>(IsVisibleProperty); }
  void SetIsVisible(bool value) { SetValue(IsVisibleProperty, value); }
  bool IsEnabled() const { return GetValue<bool>(IsEnabledProperty); }
  void SetIsEnabled(bool value) { SetValue(IsEnabledProperty, value); }
  core::Color BackgroundColor() const { return GetValue<core::Color>(BackgroundColorProperty); }
  void SetBackgroundColor(core::Color value) { SetValue(BackgroundColorProperty, value); }
  double Opacity() const { return GetValue<double>(OpacityProperty); }
  void SetOpacity(double value) { SetValue(OpacityProperty, value); }
  double WidthRequest() const { return GetValue<double>(WidthRequestProperty); }
  void SetWidthRequest(double value) { SetValue(WidthRequestProperty, value); }
  double HeightRequest() const { return GetValue<double>(HeightRequestProperty); }
  void SetHeightRequest(double value) { SetValue(HeightRequestProperty, value); }

  double X() const { return GetValue<double>(XProperty); }
  double Y() const { return GetValue<double>(YProperty); }
  double Width() const { return GetValue<double>(WidthProperty); }
  double Height() const { return GetValue<double>(HeightProperty); }
  // Relative to the parent.
  Rect Bounds() const { return Rect{X(), Y(), Width(), Height()}; }

  // The size the element wants within the constraints (infinity: unbounded), its requests
  // applied. Invisible elements want nothing.
  Size Measure(double widthConstraint, double heightConstraint);
  // Places the element at the bounds, relative to its parent, and lays its children out.
  void Arrange(const Rect& bounds);
  // Asks for a new layout pass of the tree this element belongs to.
  void InvalidateMeasure();

  // The renderer that draws the element, kept for the element's life; null until one is made.
  Renderer* AttachedRenderer() const { return renderer_.get(); }
  void AttachRenderer(std::unique_ptr<Renderer> renderer);

 protected:
  VisualElement();
  ~VisualElement() override;

  // The content's size within the constraints, requests not applied.
  virtual Size OnMeasure(double widthConstraint, double heightConstraint);
  // Places the children within the element's own width and height.
  virtual void LayoutChildren(double width, double height);
  // After every layout pass of this element, also when its size did not change.
  virtual void OnSizeAllocated(double width, double height);
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  void ScheduleLayout();

  std::unique_ptr<Renderer> renderer_;
  bool laidOut_ = false;
  bool layoutPending_ = false;
};

}  // namespace platform::ui
