/*
 * Redraws the model a plot view holds: without a model nothing happens, and a PlotError is logged
 * as a warning instead of reaching the caller.
 */
#include "platform/ui/NativePlotView.h"

#include "platform/locator/Locator.h"
#include "platform/plot/PlotError.h"

namespace platform::ui {

void NativePlotView::InvalidatePlot(bool updateData) {
  if (!model_) return;
  try {
    model_->Invalidate(updateData);
  } catch (const plot::PlotError& error) {
    locator::Locator::Current().GetLogger<NativePlotView>()->Warn(error,
                                                                  "The plot cannot be drawn.");
  }
}

}  // namespace platform::ui
