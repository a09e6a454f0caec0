/*
 * Follows the base class's layout with a redraw of the plot.
 */
#include "shell/CustomPlotViewRenderer.h"

namespace velkaro {

void CustomPlotViewRenderer::LayoutSubviews() {
  PlotViewRenderer::LayoutSubviews();
  PlotView().InvalidatePlot(false);
}

}  // namespace velkaro
