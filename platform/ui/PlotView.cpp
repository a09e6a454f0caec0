/*
 * Counts the repaint requests of the plot model on show. When the Model property changes, the old
 * subscription is dropped before the new model is subscribed to; a null model leaves none. The
 * count runs on across models.
 */
#include "platform/ui/PlotView.h"

namespace platform::ui {

const BindableProperty PlotView::ModelProperty =
    BindableProperty::Create<std::shared_ptr<plot::PlotModel>, PlotView>("Model");

PlotView::PlotView() {
  SetHorizontalOptions(LayoutOptions::Fill());
  SetVerticalOptions(LayoutOptions::Fill());
}

PlotView::~PlotView() = default;

void PlotView::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property != &ModelProperty) return;
  invalidated_.Disconnect();
  if (const std::shared_ptr<plot::PlotModel> model = Model()) {
    invalidated_ = model->Invalidated().Subscribe(
        [this](const plot::PlotInvalidatedArgs&) { ++repaintRequests_; });
  }
}

}  // namespace platform::ui
