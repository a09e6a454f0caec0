#pragma once

#include <memory>

#include "platform/ui/NativePlotView.h"
#include "platform/ui/Renderer.h"

namespace platform::ui {

// The plot view's renderer, over a native plot view that shows the element's model. Layout
// leaves the plot as it is; a derived renderer that wants a redraw on every size change asks
// the native view from LayoutSubviews.
class PlotViewRenderer : public Renderer {
 public:
  PlotViewRenderer();
  ~PlotViewRenderer() override;

  NativePlotView& PlotView() const { return static_cast<NativePlotView&>(View()); }

 protected:
  std::shared_ptr<NativeView> CreateNativeView() override;
  void OnElementChanged(const ElementChangedArgs& args) override;

 private:
  core::Connection modelChanged_;
};

}  // namespace platform::ui
