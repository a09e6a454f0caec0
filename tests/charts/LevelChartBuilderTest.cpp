/*
 * Checks two charts built on a common base: a trend of six values whose scale grows with the data,
 * and a share chart of five on a fixed scale of 0 to 60. Hourly records go into Update, and the
 * tests compare axes, points, overlay and markers in the model, then draw both charts and look for
 * the colour of each line. Records hold UTC instants, while points and markers land on the date
 * axis in local time, two hours ahead here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "charts/ChartDates.h"
#include "charts/LevelShareChartBuilder.h"
#include "charts/LevelTrendChartBuilder.h"
#include "platform/plot/DateTimeAxis.h"
#include "resources/TextResourceSet3.h"
#include "tests/charts/ChartTest.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro::test {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::plot::DateTimeAxis;
using platform::render::testing::ColumnHas;
using Texts = TextResourceSet3;

const DateTime LevelStart(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc);

// The first five values are fixed and two units apart, which puts the lines at known, separate
// heights. The sixth is a parameter because it drives the trend scale.
MeasurementRecordB Levels(int hour, double sixth = 13) {
  return {LevelStart.AddHours(hour), 3, 5, 7, 9, 11, sixth};
}

// Hours run from 0 to count - 1, so the index of a record is also its hour.
std::vector<MeasurementRecordB> Hours(int count, double sixth = 13) {
  std::vector<MeasurementRecordB> records;
  for (int hour = 0; hour < count; ++hour) records.push_back(Levels(hour, sixth));
  return records;
}

using LevelChartBuilderTest = ZonedChartTest<2>;

// Data is false where the records give no date range to show; a single record is too few.
struct TrendCase {
  const char* Name;
  std::vector<MeasurementRecordB> Records;
  double Top;
  bool Data;
};

TEST_F(LevelChartBuilderTest, TrendScaleGrowsWithTheSixthValueInEvenSteps) {
  // The top is at least 18 and otherwise the next even number: 18.2 and 19 both give 20. The
  // single record of 30 still raises the top to 30 although the chart shows the no-data text, so
  // the value scale and the date range are decided separately.
  const TrendCase cases[] = {
      {"sixth up to 9", Hours(3, 9), 18, true},   {"sixth up to 18.2", Hours(3, 18.2), 20, true},
      {"sixth 19", Hours(3, 19), 20, true},       {"empty list", {}, 18, false},
      {"one record", {Levels(0, 30)}, 30, false},
  };
  for (const TrendCase& c : cases) {
    SCOPED_TRACE(c.Name);
    LevelTrendChartBuilder chart;
    chart.Update(c.Records);
    EXPECT_EQ(chart.ValueAxis()->Maximum(), c.Top);
    EXPECT_EQ(chart.ValueAxis()->AbsoluteMaximum(), c.Top);
    EXPECT_EQ(chart.ValueAxis()->Minimum(), 0);
    ASSERT_EQ(chart.Series().size(), 6u);
    // The sixth series is added first, the first last.
    EXPECT_EQ(chart.Model()->Series()[0], chart.Series()[5]);
    EXPECT_EQ(chart.Model()->Series()[5], chart.Series()[0]);
    for (const auto& series : chart.Series()) {
      EXPECT_EQ(series->Points().size(), c.Records.size());
    }
    EXPECT_EQ(chart.OverlayText(), c.Data ? std::nullopt : Texts::ChartNoDataText());
    if (c.Data) {
      // Three hourly records run from hour 0 to hour 2, and the range takes these ends without a
      // margin.
      EXPECT_EQ(chart.DateAxis()->Minimum(), ChartDates::ToLocalValue(LevelStart));
      EXPECT_EQ(chart.DateAxis()->AbsoluteMaximum(),
                ChartDates::ToLocalValue(LevelStart.AddHours(2)));
    } else {
      // The date range is left as it was.
      EXPECT_EQ(chart.DateAxis()->Minimum(), std::nullopt);
    }
  }
}

TEST_F(LevelChartBuilderTest, ShareScaleStaysFixedWithFiveSeries) {
  LevelShareChartBuilder chart;
  std::vector<MeasurementRecordB> records = Hours(4);
  // 75 lies above the top of 60: the scale must not follow it, and the point must keep its value
  // rather than be cut to 60.
  records[2].Value3 = 75;
  chart.Update(records);
  EXPECT_EQ(chart.ValueAxis()->Maximum(), 60);
  EXPECT_EQ(chart.ValueAxis()->AbsoluteMaximum(), 60);
  // The record's sixth value has no series in this chart.
  ASSERT_EQ(chart.Series().size(), 5u);
  EXPECT_EQ(chart.Model()->Series().Count(), 5u);
  EXPECT_EQ(chart.Series()[2]->Points()[2].Y, 75);
  EXPECT_EQ(chart.OverlayText(), std::nullopt);
}

TEST_F(LevelChartBuilderTest, PointsAndMarkersMeetOnTheSameLocalInstants) {
  LevelTrendChartBuilder trend;
  LevelShareChartBuilder share;
  const std::vector<KeyedDateRecord> entries{{LevelStart.AddHours(1), "Visit"}};
  // Both elements are cast to the base because a braced list needs one common type for the loop to
  // deduce.
  for (LevelChartBuilderBase* chart :
       {static_cast<LevelChartBuilderBase*>(&trend), static_cast<LevelChartBuilderBase*>(&share)}) {
    chart->ShowMarkers(entries);
  }
  // A marker stands one day after its entry: on the point of the record a day later.
  trend.Update(Hours(30));
  // The markers were set before there were any points and must survive the update. Thirty records
  // make index 25 exist, which is the entry's hour 1 plus a day.
  share.Update(Hours(30));
  for (const LevelChartBuilderBase* chart :
       {static_cast<LevelChartBuilderBase*>(&trend), static_cast<LevelChartBuilderBase*>(&share)}) {
    const double point = chart->Series()[0]->Points()[25].X;
    // Hour 25 is 2 March 01:00 UTC, and two hours on makes 03:00 local.
    EXPECT_EQ(point, DateTimeAxis::ToDouble(DateTime(2024, 3, 2, 3, 0, 0)));
    ASSERT_EQ(chart->Markers().size(), 1u);
    EXPECT_EQ(chart->Markers()[0]->X(), point);
    // The axis labels the value as it is: the local time of day.
    EXPECT_EQ(chart->DateAxis()->FormatLabel(point), "03/02 03:00");
  }
}

TEST_F(LevelChartBuilderTest, ClearEmptiesTheSeriesAndRemovesTheMarkers) {
  LevelTrendChartBuilder chart;
  chart.ShowMarkers(std::vector<KeyedDateRecord>{{LevelStart, "Visit"}});
  chart.Update(Hours(5, 25));
  chart.Clear();
  for (const auto& series : chart.Series()) EXPECT_TRUE(series->Points().empty());
  EXPECT_TRUE(chart.Markers().empty());
  // The one annotation left is the overlay with the waiting text.
  EXPECT_EQ(chart.Model()->Annotations().Count(), 1u);
  EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
  // 25 was rounded up to 26, and Clear leaves that top and the date range as they were.
  EXPECT_EQ(chart.ValueAxis()->Maximum(), 26);
  EXPECT_TRUE(chart.DateAxis()->Minimum().has_value());
}

TEST_F(LevelChartBuilderTest, DrawsEachSeriesInItsColourOnItsScale) {
  const platform::core::Color colours[] = {
      platform::core::Color::FromRgb(11, 36, 251),  platform::core::Color::FromRgb(15, 127, 18),
      platform::core::Color::FromRgb(255, 253, 56), platform::core::Color::FromRgb(253, 164, 40),
      platform::core::Color::FromRgb(252, 13, 27),  platform::core::Color::FromRgb(0, 0, 0)};
  // Charts, names and tops are matched by index, so an added chart needs an entry in each of the
  // three arrays and a higher loop limit.
  std::unique_ptr<LevelChartBuilderBase> charts[] = {std::make_unique<LevelTrendChartBuilder>(),
                                                     std::make_unique<LevelShareChartBuilder>()};
  const char* names[] = {"level-trend", "level-share"};
  const double tops[] = {18, 60};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    LevelChartBuilderBase& chart = *charts[i];
    // Update is called on the concrete type, so the base reference is cast back. For either chart
    // one of the two casts yields null and its update is skipped.
    if (auto* trend = dynamic_cast<LevelTrendChartBuilder*>(&chart)) trend->Update(Hours(48));
    if (auto* share = dynamic_cast<LevelShareChartBuilder*>(&chart)) share->Update(Hours(48));
    const RenderedChart drawn = Render(*chart.Model(), names[i]);
    const auto* y = drawn.Layout.Find(chart.ValueAxis().get());
    const auto* x = drawn.Layout.Find(chart.DateAxis().get());
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->Scale.Minimum(), 0);
    EXPECT_EQ(y->Scale.Maximum(), tops[i]);
    const int column = int(x->Scale.ToScreen(ChartDates::ToLocalValue(LevelStart.AddHours(20))));
    const double values[] = {3, 5, 7, 9, 11, 13};
    // The loop follows the chart's own number of series, so the sixth value and colour are used
    // for the trend chart and left out for the share chart.
    for (std::size_t n = 0; n < chart.Series().size(); ++n) {
      const int row = int(y->Scale.ToScreen(values[n]));
      // The search is by colour because the lines can lie close: two units are a thirtieth of the
      // height on the scale to 60, against a ninth on the scale to 18.
      EXPECT_TRUE(ColumnHas(drawn.Image, column, row - 3, row + 4, colours[n])) << n;
    }
  }
}

}  // namespace
}  // namespace velkaro::test
