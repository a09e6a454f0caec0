/*
 * Keeps a native plot view showing the model of the current element. An element change copies the
 * model over and subscribes to the new view, so a later change of its Model property gets through
 * too.
 */
#include "platform/ui/PlotViewRenderer.h"

#include "platform/ui/PlotView.h"

namespace platform::ui {

PlotViewRenderer::PlotViewRenderer() = default;
PlotViewRenderer::~PlotViewRenderer() = default;

std::shared_ptr<NativeView> PlotViewRenderer::CreateNativeView() {
  return std::make_shared<NativePlotView>();
}

void PlotViewRenderer::OnElementChanged(const ElementChangedArgs& args) {
  Renderer::OnElementChanged(args);
  // The old callback captures the previous view as a raw pointer, so it goes first.
  modelChanged_.Disconnect();
  auto* view = dynamic_cast<ui::PlotView*>(args.NewElement);
  PlotView().SetModel(view != nullptr ? view->Model() : nullptr);
  if (view == nullptr) return;
  modelChanged_ =
      view->PropertyChanged().Subscribe([this, view](const PropertyChangedArgs& change) {
        if (change.PropertyName == PlotView::ModelProperty.Name())
          PlotView().SetModel(view->Model());
      });
}

}  // namespace platform::ui
