#pragma once

#include "platform/ui/Geometry.h"

namespace platform::render {
class ScreenContext;
}

namespace velkaro {

class ContentViewRoundedCorners;

// Draws the app's rounded content view as a content view, clipped to the rounded bounds that
// its renderer's native view holds.
void DrawContentViewRoundedCorners(const platform::render::ScreenContext& screen,
                                   ContentViewRoundedCorners& view, platform::ui::Rect bounds);

}  // namespace velkaro
