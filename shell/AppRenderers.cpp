/*
 * Binds six control types to their renderer classes, each under the renderer's runtime name, and
 * gives one of them a drawer as well. The first two entries are for toolkit controls, where a
 * renderer registered earlier gives way to the app's; the other four are for controls of the app
 * itself.
 */
#include "shell/AppRenderers.h"

#include <string>

#include "platform/render/DrawerRegistry.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/RoundedCornerView.h"
#include "shell/ContentViewRoundedCornersDrawer.h"
#include "shell/ContentViewRoundedCornersRenderer.h"
#include "shell/CustomButtonRenderer.h"
#include "shell/CustomPlotViewRenderer.h"
#include "shell/FixedRoundCornerViewRenderer.h"
#include "shell/NumericSearchBarRenderer.h"
#include "shell/SoftkeyboardDisabledEntryRenderer.h"
#include "util/ContentViewRoundedCorners.h"
#include "util/CustomButton.h"
#include "util/NumericSearchBar.h"
#include "util/SoftkeyboardDisabledEntry.h"

namespace velkaro {

using platform::ui::RendererRegistry;

void AppRenderers::Register() {
  RendererRegistry::Register<platform::ui::PlotView, CustomPlotViewRenderer>(
      std::string(CustomPlotViewRenderer::RuntimeName));
  RendererRegistry::Register<platform::ui::RoundedCornerView, FixedRoundCornerViewRenderer>(
      std::string(FixedRoundCornerViewRenderer::RuntimeName));
  RendererRegistry::Register<SoftkeyboardDisabledEntry, SoftkeyboardDisabledEntryRenderer>(
      std::string(SoftkeyboardDisabledEntryRenderer::RuntimeName));
  RendererRegistry::Register<NumericSearchBar, NumericSearchBarRenderer>(
      std::string(NumericSearchBarRenderer::RuntimeName));
  RendererRegistry::Register<CustomButton, CustomButtonRenderer>(
      std::string(CustomButtonRenderer::RuntimeName));
  RendererRegistry::Register<ContentViewRoundedCorners, ContentViewRoundedCornersRenderer>(
      std::string(ContentViewRoundedCornersRenderer::RuntimeName));
  // The rounded content view needs both entries: its renderer holds the native view with the
  // clipping and the radius, and the drawer looks that native view up when it paints.
  platform::render::DrawerRegistry::Instance().Register<ContentViewRoundedCorners>(
      DrawContentViewRoundedCorners);
}

}  // namespace velkaro
