/*
 * Lets the base renderer set up the view, then turns its clipping on.
 */
#include "shell/FixedRoundCornerViewRenderer.h"

namespace velkaro {

void FixedRoundCornerViewRenderer::OnElementChanged(const platform::ui::ElementChangedArgs& args) {
  RoundedCornerViewRenderer::OnElementChanged(args);
  View().SetClipsToBounds(true);
}

}  // namespace velkaro
