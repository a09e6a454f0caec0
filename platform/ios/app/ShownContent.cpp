/*
 * Walks the harness's shown elements once and collects their texts and charts as JSON. An element
 * that fails the visibility test adds neither; one that passes may add both. Charts are laid out
 * again here from their model and window bounds, and the labels are then placed from that same
 * layout.
 */
#include "platform/ios/app/ShownContent.h"

#include <boost/json/array.hpp>

#include "platform/render/PlotLabels.h"
#include "platform/render/PlotLayout.h"
#include "platform/render/PlotRenderer.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/ScreenReach.h"

namespace platform::ios {
namespace {

boost::json::array BoxOf(const ui::Rect& box) { return {box.X, box.Y, box.Width, box.Height}; }

boost::json::object LabelOf(const render::PlacedText& label) {
  return {{"text", label.Text}, {"box", BoxOf(label.Bounds)}};
}

boost::json::object LabelOf(const render::ColumnLabel& label) {
  boost::json::object shown = LabelOf(label.Label);
  shown["column"] = BoxOf(label.Column);
  return shown;
}

// Serves both label kinds: the element type picks the LabelOf overload, and the one for columns
// adds the segment's box.
template <class Label>
boost::json::array Labels(const std::vector<Label>& labels) {
  boost::json::array shown;
  for (const Label& label : labels) shown.push_back(LabelOf(label));
  return shown;
}

}  // namespace

boost::json::object ShownContent(const ui::Harness& harness) {
  // The window's charts are drawn with the plot renderer's own look.
  const render::PlotRenderer plot;
  boost::json::array texts;
  boost::json::array charts;
  for (const auto& element : harness.ShownElements()) {
    if (!ui::ScreenReach::Shows(*element, harness.WindowSize())) continue;
    if (std::string text = ui::Harness::ShownText(*element); !text.empty()) {
      texts.emplace_back(std::move(text));
    }
    const auto* view = dynamic_cast<const ui::PlotView*>(element.get());
    // Elements of other kinds and plot views without a model yet have nothing to lay out.
    if (view == nullptr || !view->Model()) continue;
    const plot::PlotModel& model = *view->Model();
    // Passing the view's bounds in the window puts the resulting boxes in window coordinates. The
    // label calls below need the same text and theme, or their boxes would not match this layout.
    const render::PlotLayout layout = render::PlotLayout::Compute(
        model, ui::Harness::WindowBounds(*view), plot.Text(), plot.Theme());
    charts.push_back(boost::json::object{
        {"area", BoxOf(layout.PlotArea)},
        {"legend", layout.Legend ? boost::json::value(BoxOf(layout.Legend->Bounds))
                                 : boost::json::value(nullptr)},
        {"markers",
         Labels(render::PlotLabels::LineTexts(model, layout, plot.Text(), plot.Theme()))},
        {"columns",
         Labels(render::PlotLabels::ColumnTexts(model, layout, plot.Text(), plot.Theme()))}});
  }
  return {{"texts", std::move(texts)}, {"charts", std::move(charts)}};
}

}  // namespace platform::ios
