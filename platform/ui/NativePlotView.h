#pragma once

#include <memory>

#include "platform/plot/PlotModel.h"
#include "platform/ui/NativeView.h"

namespace platform::ui {

// The platform's view of a plot: it shows one model and redraws it on request.
class NativePlotView : public NativeView {
 public:
  NativePlotView() : NativeView("PlotView") {}

  const std::shared_ptr<plot::PlotModel>& Model() const { return model_; }
  void SetModel(std::shared_ptr<plot::PlotModel> model) { model_ = std::move(model); }

  // Updates the model, with its data when asked, and asks the views showing it to repaint. A
  // model that cannot be drawn is logged and left as it is: a layout pass must not fail on it.
  void InvalidatePlot(bool updateData);

 private:
  std::shared_ptr<plot::PlotModel> model_;
};

}  // namespace platform::ui
