#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Connection.h"
#include "platform/plot/PlotModel.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Shows a plot model and fills the space it is given. Every invalidation of the model is a
// repaint request of the view.
class PlotView : public View {
 public:
  static const BindableProperty ModelProperty;

  PlotView();
  ~PlotView() override;

  std::shared_ptr<plot::PlotModel> Model() const {
    return GetValue<std::shared_ptr<plot::PlotModel>>(ModelProperty);
  }
  void SetModel(std::shared_ptr<plot::PlotModel> value) { SetValue(ModelProperty, value); }

  // How often the shown model asked for a repaint.
  std::size_t RepaintRequests() const { return repaintRequests_; }

 protected:
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  core::Connection invalidated_;
  std::size_t repaintRequests_ = 0;
};

}  // namespace platform::ui
