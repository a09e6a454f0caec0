/*
 * Keeps what a renderer sets on a view, with plain and per-state colours in one map that starts as
 * the class's appearance colours, a state's colour being an entry under a key built from property
 * and state.
 */
#include "platform/ui/NativeView.h"

#include "platform/core/Error.h"
#include "platform/ui/Appearance.h"

namespace platform::ui {

// nativeClass_ is declared before colors_, so it is ready for the lookup here; the parameter has
// already been moved from.
NativeView::NativeView(std::string nativeClass)
    : nativeClass_(std::move(nativeClass)), colors_(Appearance::For(nativeClass_).Colors()) {}

NativeView::~NativeView() = default;

void NativeView::SetBounds(const Rect& bounds) {
  const bool resized = bounds.Width != bounds_.Width || bounds.Height != bounds_.Height;
  // Stored before the callback runs, so a layout that reads Bounds() gets the new size. A move at
  // unchanged size calls nothing.
  bounds_ = bounds;
  if (resized && layoutSubviews_) layoutSubviews_();
}

std::optional<core::Color> NativeView::GetColor(const std::string& property) const {
  auto found = colors_.find(property);
  if (found == colors_.end()) return std::nullopt;
  return found->second;
}

void NativeView::SetColor(const std::string& property, core::Color color) {
  colors_.insert_or_assign(property, color);
}

std::optional<core::Color> NativeView::GetColorForState(const std::string& property,
                                                        int state) const {
  return GetColor(AppearanceProxy::StateKey(property, state));
}

void NativeView::SetColorForState(const std::string& property, int state, core::Color color) {
  SetColor(AppearanceProxy::StateKey(property, state), color);
}

void NativeView::AddGestureRecognizer(std::shared_ptr<NativeGestureRecognizer> recognizer) {
  if (!recognizer) throw core::ArgumentMissingError("recognizer");
  recognizers_.push_back(std::move(recognizer));
}

void NativeView::AddSubview(std::shared_ptr<NativeView> view) {
  if (!view) throw core::ArgumentMissingError("view");
  subviews_.push_back(std::move(view));
}

}  // namespace platform::ui
