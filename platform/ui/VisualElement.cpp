/*
 * Runs the measure and arrange passes for elements and gathers requests for a new pass. Subclasses
 * supply the content size and the placing of children through virtual hooks, while the size
 * requests, stored bounds and renderer update are handled here. A relevant property change climbs
 * to the topmost visual element, which posts one pass to the main loop and arranges itself again
 * at its present bounds.
 */
#include "platform/ui/VisualElement.h"

#include <memory>

#include "platform/async/MainLoop.h"
#include "platform/ui/Renderer.h"

namespace platform::ui {

const BindableProperty VisualElement::IsVisibleProperty =
    BindableProperty::Create<bool, VisualElement>("IsVisible", true);
const BindableProperty VisualElement::IsEnabledProperty =
    BindableProperty::Create<bool, VisualElement>("IsEnabled", true);
const BindableProperty VisualElement::BackgroundColorProperty =
    BindableProperty::Create<core::Color, VisualElement>("BackgroundColor", core::Color::Default());
const BindableProperty VisualElement::OpacityProperty =
    BindableProperty::Create<double, VisualElement>("Opacity", 1.0);
// Negative means no request; zero is a real request for no width.
const BindableProperty VisualElement::WidthRequestProperty =
    BindableProperty::Create<double, VisualElement>("WidthRequest", -1.0);
const BindableProperty VisualElement::HeightRequestProperty =
    BindableProperty::Create<double, VisualElement>("HeightRequest", -1.0);
const BindableProperty VisualElement::XProperty =
    BindableProperty::Create<double, VisualElement>("X", -1.0);
const BindableProperty VisualElement::YProperty =
    BindableProperty::Create<double, VisualElement>("Y", -1.0);
const BindableProperty VisualElement::WidthProperty =
    BindableProperty::Create<double, VisualElement>("Width", -1.0);
const BindableProperty VisualElement::HeightProperty =
    BindableProperty::Create<double, VisualElement>("Height", -1.0);

VisualElement::VisualElement() = default;

// Defined here because unique_ptr needs the complete Renderer type to delete it, and the header
// only declares that class.
VisualElement::~VisualElement() = default;

void VisualElement::AttachRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = std::move(renderer);
}

Size VisualElement::Measure(double widthConstraint, double heightConstraint) {
  if (!IsVisible()) return Size{};
  const double widthRequest = WidthRequest();
  const double heightRequest = HeightRequest();
  // A request replaces the constraint and then the result. With a width request of 120 and a
  // constraint of 300, content is measured at 120 and the width is 120 whatever OnMeasure
  // returned; a request of 400 gives 400, beyond the constraint.
  Size size = OnMeasure(widthRequest >= 0 ? widthRequest : widthConstraint,
                        heightRequest >= 0 ? heightRequest : heightConstraint);
  if (widthRequest >= 0) size.Width = widthRequest;
  if (heightRequest >= 0) size.Height = heightRequest;
  return size;
}

void VisualElement::Arrange(const Rect& bounds) {
  laidOut_ = true;
  // Bounds are stored before the children are placed, so the hooks and the renderer below can
  // already read the new values.
  SetLayerValue(XProperty, Layer::Local, bounds.X);
  SetLayerValue(YProperty, Layer::Local, bounds.Y);
  SetLayerValue(WidthProperty, Layer::Local, bounds.Width);
  SetLayerValue(HeightProperty, Layer::Local, bounds.Height);
  LayoutChildren(bounds.Width, bounds.Height);
  if (renderer_) renderer_->Update();
  OnSizeAllocated(bounds.Width, bounds.Height);
}

void VisualElement::InvalidateMeasure() {
  // The climb ends at the first parent that is not a VisualElement, or when there is none.
  VisualElement* root = this;
  while (auto* parent = dynamic_cast<VisualElement*>(root->Parent())) root = parent;
  root->ScheduleLayout();
}

Size VisualElement::OnMeasure(double, double) { return Size{}; }

void VisualElement::LayoutChildren(double, double) {}

void VisualElement::OnSizeAllocated(double, double) {}

void VisualElement::OnPropertyChanged(const BindableProperty& property) {
  Element::OnPropertyChanged(property);
  // An attached property on a child may be one its layout reads, so any of them asks for a new
  // pass.
  if (&property == &IsVisibleProperty || &property == &WidthRequestProperty ||
      &property == &HeightRequestProperty || property.IsAttached()) {
    InvalidateMeasure();
  }
}

void VisualElement::ScheduleLayout() {
  // Before the first Arrange there are no bounds to repeat, and while a pass is pending it will
  // cover this change as well.
  if (!laidOut_ || layoutPending_) return;
  std::weak_ptr<BindableObject> weak = weak_from_this();
  // Expired when no shared_ptr owns the element, as during construction; the posted task could
  // then not reach it.
  if (weak.expired()) return;
  layoutPending_ = true;
  async::MainLoop::Instance().Post([weak] {
    auto self = std::static_pointer_cast<VisualElement>(weak.lock());
    if (!self) return;
    // Cleared before arranging, so a change made during the pass can post another one.
    self->layoutPending_ = false;
    self->Arrange(self->Bounds());
  });
}

}  // namespace platform::ui
