/*
 * Shows one chart by bindings alone: the constructor hands its arguments to the view model, makes
 * that the binding context and then lays out a plot that reads its model from there.
 */
#include "pages/CodeChartPage.h"

#include <utility>

#include "pages/views/LayoutValues.h"
#include "platform/ui/Binding.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/PlotView.h"

namespace velkaro {

namespace ui = platform::ui;

CodeChartPage::CodeChartPage(std::string key, std::string title, std::string icon)
    : ViewModel(EntityListViewModelA::Create(std::move(key), std::move(title), std::move(icon))) {
  SetBindingContext(ViewModel);
  // The arguments have been moved from by now, so the layout takes title and icon through
  // bindings.
  BuildLayout();
}

void CodeChartPage::BuildLayout() {
  // The chart is reached only as a property of the view model.
  ui::RegisterNamedType<DistributionChartBuilder>();
  SetBinding(TitleProperty, ui::Binding{"Title"});
  SetBinding(IconImageSourceProperty, ui::Binding{"Icon"});
  auto plot = std::make_shared<ui::PlotView>();
  plot->SetHorizontalOptions(LayoutValues::PlotOption);
  plot->SetVerticalOptions(LayoutValues::PlotOption);
  // The path takes two steps, from the view model to its Chart and from there to Model.
  plot->SetBinding(ui::PlotView::ModelProperty, ui::Binding{"Chart.Model"});
  SetContent(plot);
}

}  // namespace velkaro
