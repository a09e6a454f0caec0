/*
 * Tests a chart of two temperature series over time, whose unit is taken from a cache store shared
 * by the tests and whose dates are drawn in local time. The fixture removes the stored unit before
 * each test and captures the log, so a test that wants Fahrenheit inserts the flag first and only
 * then makes the builder. Temperatures go in as Celsius and come out as points in the chosen unit.
 * The last two tests render the model and look for line, marker and text colours at positions
 * worked out through the axis scales.
 */
#include "charts/TemperatureChartBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartDates.h"
#include "charts/ChartPalette.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheOperation.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/NumberParse.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "resources/TextResourceSet3.h"
#include "settings/AppObjectCache.h"
#include "tests/charts/ChartTest.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro::test {
namespace {

namespace cache = platform::cache;
using platform::async::Wait;
using platform::core::Color;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::render::testing::ColumnHas;
using platform::render::testing::InkBounds;
using platform::render::testing::Near;
using Texts = TextResourceSet3;

// Registered while static objects are set up, which is before the tests run; googletest owns the
// environment and calls it around the whole run. The variable only serves to make that
// registration happen.
[[maybe_unused]] const auto* const cacheFolders =
    ::testing::AddGlobalTestEnvironment(new testing::TemporaryCacheFolders);

const DateTime TemperatureStart(2024, 3, 4, 0, 0, 0, 0, DateTimeKind::Utc);
const std::string UnitKey(TemperatureChartBuilder::TemperatureUnitKey);

std::vector<TimePoint> HourlyTemperatures(int count, double celsius = 20) {
  std::vector<TimePoint> records;
  for (int hour = 0; hour < count; ++hour)
    records.push_back({TemperatureStart.AddHours(hour), celsius});
  return records;
}

class TemperatureChartBuilderTest : public ZonedChartTest<1> {
 protected:
  void SetUp() override {
    AppObjectCache::EnsureInitialized();
    // The store outlives a single test, so a unit left by the one before would otherwise decide
    // the axis here.
    Wait(Store().Invalidate(UnitKey));
    platform::locator::LogManager::Instance()->SetSink(logs_);
  }
  void TearDown() override {
    ChartTest::TearDown();
    // The log manager is a singleton; without this it would keep sending later records to this
    // test's sink.
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  static cache::CacheStore& Store() { return cache::ObjectCache::UserAccount(); }

  std::size_t Warnings() const {
    std::size_t count = 0;
    for (const auto& record : logs_->Records()) {
      if (record.LoggerName == "TemperatureChartBuilder") ++count;
    }
    return count;
  }

  std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
};

struct UnitCase {
  const char* Name;
  std::function<void()> Stored;
  bool Fahrenheit;
  std::size_t Warnings;
};

TEST_F(TemperatureChartBuilderTest, UnitComesFromTheStoreAndFallsBackToCelsius) {
  const UnitCase cases[] = {
      {"nothing stored", [] {}, false, 0},
      {"Celsius stored", [] { Wait(Store().Insert(UnitKey, false)); }, false, 0},
      {"Fahrenheit stored", [] { Wait(Store().Insert(UnitKey, true)); }, true, 0},
      {"no yes/no stored", [] { Wait(Store().Insert(UnitKey, std::string("maybe"))); }, false, 0},
      {"store failing", [] { Store().FailNext(cache::CacheOperation::Read); }, false, 1},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts without a stored unit and with an empty log, as the loop stays within one
    // fixture and SetUp does not run in between.
    Wait(Store().Invalidate(UnitKey));
    logs_->Clear();
    c.Stored();
    TemperatureChartBuilder chart;
    EXPECT_EQ(chart.UseFahrenheit(), c.Fahrenheit);
    // The Celsius range 0 to 40 becomes 32 to 104, since 40 * 9 / 5 + 32 = 104. No data has been
    // given yet, so the range follows from the unit alone.
    EXPECT_EQ(chart.ValueAxis()->Minimum(), c.Fahrenheit ? 32 : 0);
    EXPECT_EQ(chart.ValueAxis()->AbsoluteMaximum(), c.Fahrenheit ? 104 : 40);
    EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
    EXPECT_EQ(Warnings(), c.Warnings);
  }
}

TEST_F(TemperatureChartBuilderTest, ValuesAreConvertedAndAbsentValuesAreGaps) {
  for (const bool fahrenheit : {false, true}) {
    SCOPED_TRACE(fahrenheit);
    Wait(Store().Insert(UnitKey, fahrenheit));
    TemperatureChartBuilder chart;
    chart.UpdateFirstTemperature({{TemperatureStart, 37.5},
                                  {TemperatureStart.AddHours(1), 0.0},
                                  {TemperatureStart.AddHours(2), std::nullopt}});
    const auto& points = chart.FirstSeries()->Points();
    ASSERT_EQ(points.size(), 3u);
    // 37.5 * 9 / 5 + 32 = 99.5, a value that a double holds exactly, so plain equality will do.
    EXPECT_EQ(points[0].Y, fahrenheit ? 99.5 : 37.5);
    EXPECT_EQ(points[1].Y, fahrenheit ? 32 : 0);
    // An absent value keeps its place as a point whose height is NaN, which leaves a gap; if it
    // were dropped, its neighbours would be joined across it.
    EXPECT_TRUE(std::isnan(points[2].Y));
    EXPECT_EQ(points[1].X, ChartDates::ToLocalValue(TemperatureStart.AddHours(1)));
  }
}

// Hours holds the expected first and last hour, counted from TemperatureStart; nullopt means that
// no range may be set and the no-data text is shown.
struct TemperatureRangeCase {
  const char* Name;
  std::vector<TimePoint> First;
  std::vector<TimePoint> Second;
  std::optional<std::pair<int, int>> Hours;
};

TEST_F(TemperatureChartBuilderTest, DateRangeFollowsTheSeriesThatHavePoints) {
  // With both series the range is their union: 0 to 5 and -2 to 3 give -2 to 5. A single instant
  // shared by both has no width and counts as no data.
  const TemperatureRangeCase cases[] = {
      {"first only", HourlyTemperatures(6), {}, {{0, 5}}},
      {"second only", {}, HourlyTemperatures(4), {{0, 3}}},
      {"both",
       HourlyTemperatures(6),
       {{TemperatureStart.AddHours(-2), 1.0}, {TemperatureStart.AddHours(3), 2.0}},
       {{-2, 5}}},
      {"neither", {}, {}, std::nullopt},
      {"one instant", HourlyTemperatures(1), HourlyTemperatures(1), std::nullopt},
  };
  for (const TemperatureRangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TemperatureChartBuilder chart;
    // The second series goes first, so in the case with only second points the later, empty update
    // of the first series must leave their range standing.
    chart.UpdateSecondTemperature(c.Second);
    chart.UpdateFirstTemperature(c.First);
    EXPECT_EQ(chart.Model()->Series().Count(), 2u);
    if (c.Hours) {
      EXPECT_EQ(chart.OverlayText(), std::nullopt);
      EXPECT_EQ(chart.DateAxis()->Minimum(),
                ChartDates::ToLocalValue(TemperatureStart.AddHours(c.Hours->first)));
      EXPECT_EQ(chart.DateAxis()->AbsoluteMinimum(), chart.DateAxis()->Minimum());
      EXPECT_EQ(chart.DateAxis()->Maximum(),
                ChartDates::ToLocalValue(TemperatureStart.AddHours(c.Hours->second)));
      EXPECT_EQ(chart.DateAxis()->AbsoluteMaximum(), chart.DateAxis()->Maximum());
    } else {
      EXPECT_EQ(chart.OverlayText(), Texts::ChartNoDataText());
      EXPECT_EQ(chart.DateAxis()->Minimum(), std::nullopt);
    }
  }
}

TEST_F(TemperatureChartBuilderTest, ClearEmptiesBothSeriesAndTheMarkers) {
  TemperatureChartBuilder chart;
  chart.UpdateFirstTemperature(HourlyTemperatures(3));
  chart.UpdateSecondTemperature(HourlyTemperatures(3));
  chart.ShowMarkers(std::nullopt, std::vector<KeyedDateRecord>{{TemperatureStart, "Visit"}});
  chart.Clear();
  EXPECT_TRUE(chart.FirstSeries()->Points().empty());
  EXPECT_TRUE(chart.SecondSeries()->Points().empty());
  EXPECT_TRUE(chart.Markers().empty());
  // The marker's annotation is gone and one annotation remains, at the moment when the waiting
  // text is back.
  EXPECT_EQ(chart.Model()->Annotations().Count(), 1u);
  EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
}

TEST_F(TemperatureChartBuilderTest, DrawsFahrenheitOnItsOwnScale) {
  Wait(Store().Insert(UnitKey, true));
  TemperatureChartBuilder chart;
  // 37.5 and 10 degrees Celsius are drawn at 99.5 and 50 degrees Fahrenheit, the heights probed
  // below.
  chart.UpdateFirstTemperature(HourlyTemperatures(48, 37.5));
  chart.UpdateSecondTemperature(HourlyTemperatures(48, 10));
  const RenderedChart drawn = Render(*chart.Model(), "temperature-fahrenheit");
  const auto* y = drawn.Layout.Find(chart.ValueAxis().get());
  const auto* x = drawn.Layout.Find(chart.DateAxis().get());
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->Scale.Minimum(), 32);
  EXPECT_EQ(y->Scale.Maximum(), 104);
  ASSERT_GE(y->Labels.size(), 3u);
  // The labels are read back as numbers to show that the ticks cover the scale: the lowest within
  // 32 to 40, the highest within 100 to 104.
  std::vector<double> labels;
  for (const auto& label : y->Labels) {
    const auto value = platform::core::TryParseDouble(label.Text);
    ASSERT_TRUE(value.has_value()) << label.Text;
    labels.push_back(*value);
  }
  EXPECT_GE(*std::min_element(labels.begin(), labels.end()), 32);
  EXPECT_LE(*std::min_element(labels.begin(), labels.end()), 40);
  EXPECT_GE(*std::max_element(labels.begin(), labels.end()), 100);
  EXPECT_LE(*std::max_element(labels.begin(), labels.end()), 104);

  // Both lines are level, so one pixel column at hour 20 crosses each of them; a few rows around
  // the computed height allow for rounding and line width.
  const int column =
      int(x->Scale.ToScreen(ChartDates::ToLocalValue(TemperatureStart.AddHours(20))));
  const int at = int(y->Scale.ToScreen(99.5));
  EXPECT_TRUE(ColumnHas(drawn.Image, column, at - 2, at + 3, Color::FromRgb(11, 36, 251)));
  const int second = int(y->Scale.ToScreen(50));
  EXPECT_TRUE(ColumnHas(drawn.Image, column, second - 2, second + 3, Color::FromRgb(15, 127, 18)));
}

TEST_F(TemperatureChartBuilderTest, DrawsTheWaitingOverlayUntilDataAndTheMarkersInTheirColours) {
  TemperatureChartBuilder chart;
  const RenderedChart waiting = Render(*chart.Model(), "temperature-waiting");
  const auto& area = waiting.Layout.PlotArea;
  const Color veiled =
      Color::FromRgba(0.5 * (200 + 255) / 255, 0.5 * (200 + 255) / 255, 0.5 * (200 + 255) / 255);
  // The veil's colour is grey 200 at half strength over white, (200 + 255) / 2 = 227.5 of 255. The
  // probe sits in the lower left corner, away from the text.
  EXPECT_TRUE(Near(waiting.Image.PixelAt(int(area.Left()) + 5, int(area.Bottom()) - 5), veiled, 8));
  // The text starts at the centre of the plot area.
  const auto text = InkBounds(
      waiting.Image, {area.Center().X - 2, area.Center().Y - 15, area.Width / 2, 30}, veiled, 40);
  ASSERT_TRUE(text.has_value());
  EXPECT_GE(text->Left(), area.Center().X - 2);
  EXPECT_NEAR(text->Center().Y, area.Center().Y, 4);

  const std::string status(StatusEntryRecord::HighlightedStatus);
  StatusEntryRecord highlighted;
  highlighted.Date = TemperatureStart.AddHours(6);
  highlighted.Status = status;
  StatusEntryRecord other;
  other.Date = TemperatureStart.AddHours(12);
  other.Status = "closed <b>&";
  chart.ShowMarkers(std::vector{highlighted, other},
                    std::vector<KeyedDateRecord>{{TemperatureStart.AddHours(18), "Visit"}});
  std::vector<TimePoint> days;
  // Three days of data, because the markers appear a day late, at hours 30, 36 and 42, and must
  // fall inside the date range.
  for (int hour = 0; hour < 72; ++hour) days.push_back({TemperatureStart.AddHours(hour), 20});
  chart.UpdateFirstTemperature(days);
  const RenderedChart drawn = Render(*chart.Model(), "temperature-markers");
  const auto& plot = drawn.Layout.PlotArea;
  EXPECT_TRUE(Near(drawn.Image.PixelAt(int(plot.Left()) + 5, int(plot.Bottom()) - 5),
                   Color::FromRgb(255, 255, 255), 2));
  const auto* x = drawn.Layout.Find(chart.DateAxis().get());
  const Color colours[] = {Color::FromRgb(70, 0, 255), ChartPalette::Dark(),
                           ChartPalette::MarkerDefault()};
  const int hours[] = {6, 12, 18};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Drawn one day after the entry, at its local date.
    const double screen =
        x->Scale.ToScreen(ChartDates::ToLocalValue(TemperatureStart.AddHours(24 + hours[i])));
    // The line is probed near the bottom, since the label takes up the space beside it near the
    // top.
    EXPECT_TRUE(ColumnHas(drawn.Image, int(screen), int(plot.Bottom()) - 30, int(plot.Bottom()) - 2,
                          colours[i]));
    // The label reads down along the line, just left of it, from the top.
    const auto label = InkBounds(drawn.Image, {screen - 22, plot.Top(), 19, plot.Height / 2},
                                 Color::FromRgb(255, 255, 255), 60);
    ASSERT_TRUE(label.has_value());
    EXPECT_GT(label->Height, 3 * label->Width);
    EXPECT_LT(label->Top(), plot.Top() + 10);
  }
}

}  // namespace
}  // namespace velkaro::test
