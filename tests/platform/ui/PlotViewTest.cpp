/*
 * Checks that a plot view shows the model bound to it and asks for a repaint when that model is
 * invalidated or the view changes size. The fixture registers a renderer whose layout hook
 * invalidates the plot, so an arrange travels from the view to the renderer and comes back as a
 * repaint request counted on the view. The tests that count repaints after a resize fetch the
 * renderer from the registry before they arrange the view.
 */
#include "platform/ui/PlotView.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/ui/PlotViewRenderer.h"
#include "platform/ui/RendererRegistry.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace platform::ui {
namespace {

// What the app's renderer does: every size change redraws the plot without a data update.
class RedrawingPlotViewRenderer : public PlotViewRenderer {
 protected:
  void LayoutSubviews() override {
    PlotViewRenderer::LayoutSubviews();
    PlotView().InvalidatePlot(false);
  }
};

// Gives a model with two axes and a line from (0, 1) to (1, last). The closing Invalidate(true)
// takes the data in before a view shows the model, so that call is not part of a view's repaint
// count.
std::shared_ptr<plot::PlotModel> LineModel(double last) {
  auto model = std::make_shared<plot::PlotModel>();
  model->Axes().Add(std::make_shared<plot::LinearAxis>());
  auto bottom = std::make_shared<plot::LinearAxis>();
  bottom->SetPosition(plot::AxisPosition::Bottom);
  model->Axes().Add(bottom);
  auto series = std::make_shared<plot::LineSeries>();
  series->Points() = {{0, 1}, {1, last}};
  model->Series().Add(series);
  model->Invalidate(true);
  return model;
}

class PlotViewTest : public ::testing::Test {
 protected:
  // The registry is shared by the whole process, so it is emptied before and after each test to
  // keep registrations from leaking.
  void SetUp() override {
    RendererRegistry::Reset();
    RendererRegistry::Register<PlotView, RedrawingPlotViewRenderer>("RedrawingPlotViewRenderer");
  }
  void TearDown() override { RendererRegistry::Reset(); }
};

TEST_F(PlotViewTest, FillsItsSlotAndFollowsTheBoundModel) {
  auto first = LineModel(5);
  auto second = LineModel(7);
  auto chart = std::make_shared<testing::FakeViewModel>();
  chart->Set("PlotModel", first);
  auto view = std::make_shared<PlotView>();
  view->SetBinding(PlotView::ModelProperty, Binding{"PlotModel"});
  view->SetBindingContext(chart);
  EXPECT_EQ(view->Model(), first);
  EXPECT_EQ(view->HorizontalOptions().Alignment, LayoutAlignment::Fill);
  EXPECT_EQ(view->VerticalOptions().Alignment, LayoutAlignment::Fill);
  view->ArrangeInSlot(Rect{0, 0, 300, 200});
  EXPECT_EQ(view->Bounds(), (Rect{0, 0, 300, 200}));

  auto& renderer = dynamic_cast<PlotViewRenderer&>(RendererRegistry::RendererFor(*view));
  EXPECT_EQ(renderer.PlotView().Model(), first);
  chart->Set("PlotModel", second);
  EXPECT_EQ(renderer.PlotView().Model(), second);

  // Only the shown model's invalidations are repaint requests of the view.
  first->Invalidate(true);
  EXPECT_EQ(view->RepaintRequests(), 0u);
  second->Invalidate(true);
  second->Invalidate(false);
  // One request for the call with a data update and one for the call without.
  EXPECT_EQ(view->RepaintRequests(), 2u);
}

TEST_F(PlotViewTest, RedrawsWithoutADataUpdateWhenItsSizeChanges) {
  auto model = LineModel(5);
  auto view = std::make_shared<PlotView>();
  view->SetModel(model);
  // The result is dropped on purpose: the call makes the renderer exist before the first Arrange,
  // and its layout hook is what requests the repaint.
  RendererRegistry::RendererFor(*view);
  view->Arrange(Rect{0, 0, 300, 200});
  EXPECT_EQ(view->RepaintRequests(), 1u);
  view->Arrange(Rect{10, 10, 300, 200});
  EXPECT_EQ(view->RepaintRequests(), 1u) << "a move keeps the size";

  // New data is not taken by the redraw: the vertical range stays that of the old data.
  dynamic_cast<plot::LineSeries&>(*model->Series()[0]).Points().push_back({2, 50});
  view->Arrange(Rect{0, 0, 320, 240});
  EXPECT_EQ(view->RepaintRequests(), 2u);
  // The point at 50 was pushed after the model last took its data in, when the highest value was
  // 5, so the axis still ends below 50 here.
  EXPECT_LT(model->DefaultYAxis()->ActualMaximum(), 50);
  model->Invalidate(true);
  EXPECT_GE(model->DefaultYAxis()->ActualMaximum(), 50);
}

TEST_F(PlotViewTest, AModelThatCannotBeDrawnDoesNotFailTheLayoutPass) {
  auto model = LineModel(5);
  // No axis of the model has this key, so drawing fails during the layout hook. The failure must
  // stay inside Arrange and count as no repaint.
  dynamic_cast<plot::LineSeries&>(*model->Series()[0]).SetYAxisKey("missing");
  auto view = std::make_shared<PlotView>();
  view->SetModel(model);
  RendererRegistry::RendererFor(*view);
  EXPECT_NO_THROW(view->Arrange(Rect{0, 0, 300, 200}));
  EXPECT_EQ(view->RepaintRequests(), 0u);
}

}  // namespace
}  // namespace platform::ui
