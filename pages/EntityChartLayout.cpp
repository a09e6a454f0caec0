/*
 * Builds the parts that chart pages have in common. The layout holds no data: it binds by property
 * name, so the page's binding context has to offer Title, Icon and a Chart with a Model.
 */
#include "pages/EntityChartLayout.h"

#include <string>
#include <utility>

#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/ui/Binding.h"
#include "platform/ui/PlotView.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;

void EntityChartLayout::Build(ui::ContentPage& page) {
  page.SetBinding(ui::Page::TitleProperty, ui::Binding{"Title"});
  page.SetBinding(ui::Page::IconImageSourceProperty, ui::Binding{"Icon"});
  page.SetBackgroundColor(LayoutValues::ChartBackground);
  auto plot = std::make_shared<ui::PlotView>();
  plot->SetHorizontalOptions(LayoutValues::PlotOption);
  plot->SetVerticalOptions(LayoutValues::PlotOption);
  // The path has two steps, first the context's Chart and then that object's Model.
  plot->SetBinding(ui::PlotView::ModelProperty, ui::Binding{"Chart.Model"});
  page.SetContent(std::move(plot));
}

std::shared_ptr<ui::ToolbarItem> EntityChartLayout::RefreshItem(std::function<void()> refresh,
                                                                int priority) {
  // A missing text resource leaves the item with an empty caption; the item is still made.
  return std::make_shared<ui::ToolbarItem>(TextResourceSet1::RefreshItemText().value_or(""),
                                           std::string(ImageNames::Refresh), std::move(refresh),
                                           ui::ToolbarItemOrder::Default, priority);
}

}  // namespace velkaro
