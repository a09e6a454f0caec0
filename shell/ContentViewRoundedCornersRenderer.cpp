/*
 * Turns native touches on the rounded content view into the view's own touch states. The first
 * element brings the set-up: one recogniser is attached and the native view clips to the element's
 * radius. After that the recogniser calls back on its state changes, and the matching number is
 * raised on the element the renderer then has.
 */
#include "shell/ContentViewRoundedCornersRenderer.h"

#include <optional>

#include "shell/TouchGestureRecornizer.h"
#include "util/ContentViewRoundedCorners.h"
#include "util/TouchStateEventArgs.h"

namespace velkaro {

using platform::ui::GestureState;

ContentViewRoundedCornersRenderer::ContentViewRoundedCornersRenderer() = default;
ContentViewRoundedCornersRenderer::~ContentViewRoundedCornersRenderer() = default;

void ContentViewRoundedCornersRenderer::OnElementChanged(
    const platform::ui::ElementChangedArgs& args) {
  Renderer::OnElementChanged(args);
  // With an earlier element the set-up has already been done, so nothing is attached twice.
  if (args.OldElement != nullptr) return;
  if (!recognizer_) {
    recognizer_ = std::make_shared<TouchGestureRecornizer>(View());
    recognizer_->SetTarget(
        [this](platform::ui::NativeGestureRecognizer& source) { OnTouchStateChanged(source); });
    View().AddGestureRecognizer(recognizer_);
  }
  View().SetUserInteractionEnabled(true);
  View().SetClipsToBounds(true);
  if (const auto* view = dynamic_cast<const ContentViewRoundedCorners*>(args.NewElement)) {
    View().SetCornerRadius(view->CornerRadius());
  }
}

void ContentViewRoundedCornersRenderer::OnTouchStateChanged(
    const platform::ui::NativeGestureRecognizer& recognizer) {
  auto* view = dynamic_cast<ContentViewRoundedCorners*>(Element());
  if (view == nullptr) return;
  // Stays empty for the other recogniser states, which raise nothing; 0 cannot mark them, as it
  // reports an ended touch.
  std::optional<int> state;
  switch (recognizer.State()) {
    case GestureState::Began:
      state = 1;
      break;
    case GestureState::Ended:
      state = 0;
      break;
    case GestureState::Cancelled:
      state = 3;
      break;
    default:
      break;
  }
  if (state) view->RaiseTouchStateChanged(TouchStateEventArgs(*state));
}

}  // namespace velkaro
