/*
 * Checks the overlay text and the posted redraws that chart builders share, mostly through a
 * builder that has only axes. Changing the overlay text updates the model at once but only posts
 * the redraw, so the tests call RunPosted before they look at repaints or logged failures. A
 * capturing log sink, set for each test, shows whether a redraw failed. The last test covers the
 * path from a view's binding through the view model to the chart's model.
 */
#include "charts/ChartBuilderBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "charts/ChartAxes.h"
#include "charts/DistributionChartBuilder.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/rx/Property.h"
#include "platform/ui/PlotView.h"
#include "tests/charts/ChartTest.h"

namespace velkaro::test {
namespace {

namespace plot = platform::plot;
using platform::ui::PlotView;

// A builder with nothing but two axes, so the overlay alone can be drawn.
class BareChart final : public ChartBuilderBase {
 public:
  BareChart() {
    Model()->Axes().Add(ChartAxes::CreateDateAxis("dd.MM."));
    Model()->Axes().Add(ChartAxes::CreateValueAxis("value", 0, 10));
  }
};

// Holds the builder in an observable property, so that replacing it notifies a binding on the path
// "Chart.Model".
class ChartViewModel final : public platform::rx::NotifyingObject {
 public:
  platform::rx::Property<std::shared_ptr<DistributionChartBuilder>> Chart{
      this, "Chart", std::make_shared<DistributionChartBuilder>("Heat")};
};

class ChartBuilderBaseTest : public ChartTest {
 protected:
  void SetUp() override { platform::locator::LogManager::Instance()->SetSink(logs_); }
  void TearDown() override {
    // The base runs the redraws still posted, so it goes first, while the capturing sink is still
    // set to take what they log.
    ChartTest::TearDown();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  std::size_t Warnings() const {
    std::size_t count = 0;
    for (const auto& record : logs_->Records()) {
      // Counts by logger name alone, whatever the record's level, so records of other loggers do
      // not disturb the expected numbers.
      if (record.LoggerName == "ChartBuilderBase") ++count;
    }
    return count;
  }

  std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
};

// Before is set first and After second; Shown is what must hold after the second call.
struct OverlayCase {
  const char* Name;
  std::optional<std::string> Before;
  std::optional<std::string> After;
  bool Shown;
};

TEST_F(ChartBuilderBaseTest, OverlayIsShownExactlyWhileItsTextIsNotBlank) {
  const OverlayCase cases[] = {
      {"hidden, absent", std::nullopt, std::nullopt, false},
      {"hidden, empty", std::nullopt, "", false},
      {"hidden, spaces", "", " \t ", false},
      {"hidden, text", std::nullopt, "Wait", true},
      {"shown, absent", "Wait", std::nullopt, false},
      {"shown, empty", "Wait", "", false},
      {"shown, spaces", "Wait", "   ", false},
      {"shown, other text", "Wait", "No data", true},
      {"shown, same text", "Wait", "Wait", true},
  };
  for (const OverlayCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BareChart chart;
    chart.SetOverlayText(c.Before);
    chart.SetOverlayText(c.After);
    // The text is kept as given even when it hides the overlay. For "Wait" followed by three
    // spaces, both texts read three spaces, while the annotation has no parent and the model holds
    // 0 annotations. An absent text stays absent in the builder but reads as empty in the
    // annotation.
    EXPECT_EQ(chart.OverlayText(), c.After);
    EXPECT_EQ(chart.Overlay()->Text(), c.After.value_or(""));
    EXPECT_EQ(chart.Overlay()->Parent() != nullptr, c.Shown);
    EXPECT_EQ(chart.Model()->Annotations().Count(), c.Shown ? 1u : 0u);
  }
}

TEST_F(ChartBuilderBaseTest, OverlayRemovedAndAddedBackIsInTheModelOnce) {
  BareChart chart;
  // The calls show, hide, hide again, show and change the overlay, so the annotation count should
  // go 1, 0, 0, 1, 1. A second add or a missed removal would show in the final count.
  chart.SetOverlayText("Wait");
  chart.SetOverlayText("  ");
  chart.SetOverlayText("");
  chart.SetOverlayText("No data");
  chart.SetOverlayText("Wait");
  ASSERT_EQ(chart.Model()->Annotations().Count(), 1u);
  EXPECT_EQ(chart.Model()->Annotations()[0], chart.Overlay());
  EXPECT_FALSE(chart.Overlay()->MinimumX() || chart.Overlay()->MaximumX() ||
               chart.Overlay()->MinimumY() || chart.Overlay()->MaximumY());
}

TEST_F(ChartBuilderBaseTest, EveryPostedRedrawIsOneRepaintEvenAfterTheBuilderIsGone) {
  PlotView view;
  {
    BareChart chart;
    view.SetModel(chart.Model());
    chart.SetOverlayText("Wait");
    chart.SetOverlayText("");
    chart.RequestRedraw();
    // Nothing has been repainted yet: the redraws wait in the main loop while the builder goes out
    // of scope.
    EXPECT_EQ(view.RepaintRequests(), 0u);
  }
  // Two text changes and one explicit request make three posts, which are not merged. They run
  // after the builder is destroyed, so a posted redraw must not rely on it; the view still has the
  // model.
  EXPECT_EQ(RunPosted(), 3u);
  EXPECT_EQ(view.RepaintRequests(), 3u);
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(ChartBuilderBaseTest, RedrawThatThrowsIsLoggedAndTheNextOneStillRedraws) {
  BareChart chart;
  PlotView view;
  view.SetModel(chart.Model());
  bool fail = true;
  // Captures the flag by reference, so the test can end the failure later without unsubscribing.
  const auto connection = chart.Model()->Invalidated().Subscribe([&fail](const auto&) {
    if (fail) throw std::runtime_error("view gone");
  });
  chart.SetOverlayText("Wait");
  EXPECT_NO_THROW(RunPosted());
  EXPECT_EQ(Warnings(), 1u);

  fail = false;
  // Taken as a baseline because the failed redraw may or may not have reached the view, depending
  // on which subscriber ran first.
  const std::size_t before = view.RepaintRequests();
  chart.SetOverlayText("No data");
  RunPosted();
  EXPECT_EQ(view.RepaintRequests(), before + 1);
  EXPECT_EQ(Warnings(), 1u);
}

TEST_F(ChartBuilderBaseTest, PagesReachTheModelThroughTheChartByName) {
  auto viewModel = std::make_shared<ChartViewModel>();
  auto view = std::make_shared<PlotView>();
  view->SetBinding(PlotView::ModelProperty, platform::ui::Binding{"Chart.Model"});
  view->SetBindingContext(viewModel);
  EXPECT_EQ(view->Model(), viewModel->Chart.Get()->Model());

  auto next = std::make_shared<DistributionChartBuilder>("Health");
  // Only the property changes here; the view must follow without its binding context being set
  // again.
  viewModel->Chart.Set(next);
  EXPECT_EQ(view->Model(), next->Model());
  // The model can be read by name but not replaced by name.
  EXPECT_THROW(next->SetValue("Model", platform::core::Value(std::make_shared<plot::PlotModel>())),
               platform::core::InvalidOperationError);
}

}  // namespace
}  // namespace velkaro::test
