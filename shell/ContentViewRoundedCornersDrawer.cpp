/*
 * Paints a rounded content view by narrowing the Cairo clip to its rounded rectangle and handing
 * the rest to the drawer registered for plain content views. Without such a drawer nothing is
 * painted.
 */
#include "shell/ContentViewRoundedCornersDrawer.h"

#include "platform/render/DrawerRegistry.h"
#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/ui/ContentView.h"
#include "platform/ui/RendererRegistry.h"
#include "util/ContentViewRoundedCorners.h"

namespace velkaro {

void DrawContentViewRoundedCorners(const platform::render::ScreenContext& screen,
                                   ContentViewRoundedCorners& view, platform::ui::Rect bounds) {
  const platform::ui::NativeView& native = platform::ui::RendererRegistry::RendererFor(view).View();
  if (native.ClipsToBounds()) {
    platform::render::RoundedRect(screen.Cairo(), bounds, native.CornerRadius());
    // The clip intersects the current one and must be set before the content is drawn.
    cairo_clip(screen.Cairo());
  }
  const platform::render::DrawerRegistry::Drawer asContent =
      platform::render::DrawerRegistry::Instance().RegisteredFor<platform::ui::ContentView>();
  if (asContent) asContent(screen, view, bounds);
}

}  // namespace velkaro
