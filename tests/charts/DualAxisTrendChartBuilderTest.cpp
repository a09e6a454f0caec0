/*
 * Checks a chart that sets two series against a left scale and a scaled one against a right scale,
 * together with two threshold bands, date markers and a legend. Six tests read the builder's model
 * after a few calls; the last two render it and look at pixels, legend and label boxes. Records
 * carry UTC instants, while the date axis and the points use local time, one hour ahead here. The
 * local database is shared state: the fixture empties it before each test because the scaled
 * series takes its offset and scale from there.
 */
#include "charts/DualAxisTrendChartBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartDates.h"
#include "charts/ChartFonts.h"
#include "charts/ChartPalette.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/render/PlotLabels.h"
#include "platform/render/PlotRenderer.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "server/records/FlattenedRow.h"
#include "tests/charts/ChartTest.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {
namespace {

using platform::core::Color;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::plot::DateTimeAxis;
using platform::render::testing::ColumnHas;
using platform::render::testing::Near;
using Texts = TextResourceSet3;

const DateTime Start(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc);

// Yields count points an hour apart, so Hourly(7 * 24, value) ends at hour 167, one hour short of
// seven full days.
std::vector<TimePoint> Hourly(int count, double value) {
  std::vector<TimePoint> records;
  for (int hour = 0; hour < count; ++hour) records.push_back({Start.AddHours(hour), value});
  return records;
}

// The scaled series reads its two parameters from the local database, empty unless a case
// stores them.
class DualAxisTrendChartBuilderTest : public ZonedChartTest<1> {
 protected:
  // The database must be open before its rows can be deleted. Deleting them keeps parameters
  // stored by one test from changing the scaled values of the next.
  void SetUp() override {
    testing::TemporaryLocalDatabase::EnsureOpen();
    LocalDatabase::Connection().DeleteAll<FlattenedRow>();
  }
};

TEST_F(DualAxisTrendChartBuilderTest, StartsWaitingWithTheThresholdsAndNoBands) {
  DualAxisTrendChartBuilder chart;
  EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
  EXPECT_EQ(chart.LowerThreshold(), 2.85);
  EXPECT_EQ(chart.UpperThreshold(), 3.5);
  // The two bands meet at 3.5: the lower one ends there, and the upper one has no maximum because
  // it is open upwards. The lower band has no parent yet, since nothing has been loaded.
  EXPECT_EQ(chart.LowerBand()->MaximumY(), 3.5);
  EXPECT_EQ(chart.UpperBand()->MaximumY(), std::nullopt);
  EXPECT_EQ(chart.LowerBand()->Parent(), nullptr);
  EXPECT_EQ(chart.DefaultPeriod(), TimeSpan::FromDays(7));
  ASSERT_EQ(chart.Model()->Axes().Count(), 3u);
  // The order of the axes is fixed: left first, dates last, with one other between them.
  EXPECT_EQ(chart.Model()->Axes()[0], chart.LeftAxis());
  EXPECT_EQ(chart.Model()->Axes()[2], chart.DateAxis());
}

TEST_F(DualAxisTrendChartBuilderTest, UpperThresholdMovesBothBands) {
  DualAxisTrendChartBuilder chart;
  // The upper threshold is a shared edge, the floor of the upper band and the ceiling of the lower
  // one. Setting it to 4 must move both, or the bands would overlap or leave a gap. The lower
  // threshold moves the lower band's floor.
  chart.SetUpperThreshold(4);
  chart.SetLowerThreshold(1);
  EXPECT_EQ(chart.UpperBand()->MinimumY(), 4);
  EXPECT_EQ(chart.LowerBand()->MaximumY(), 4);
  EXPECT_EQ(chart.LowerBand()->MinimumY(), 1);
  EXPECT_EQ(chart.UpperThreshold(), 4);
}

TEST_F(DualAxisTrendChartBuilderTest, DateRangeRunsFromStartToADayAfterEndInLocalTime) {
  DualAxisTrendChartBuilder chart;
  // The start, 15:00 UTC, is 16:00 local. The end, 7 March 08:00 UTC, is 09:00 local and then
  // moves on a day to 8 March, so that the last day is shown in full.
  chart.SetDateRange(DateTime(2024, 3, 1, 15, 0, 0, 0, DateTimeKind::Utc),
                     DateTime(2024, 3, 7, 8, 0, 0, 0, DateTimeKind::Utc));
  const double from = DateTimeAxis::ToDouble(DateTime(2024, 3, 1, 16, 0, 0));
  const double to = DateTimeAxis::ToDouble(DateTime(2024, 3, 8, 9, 0, 0));
  EXPECT_EQ(chart.DateAxis()->Minimum(), from);
  EXPECT_EQ(chart.DateAxis()->AbsoluteMinimum(), from);
  // Dates are plain doubles on the axis, so a sum may differ in its last digits; the tolerance of
  // 1e-9 absorbs that.
  EXPECT_NEAR(*chart.DateAxis()->Maximum(), to, 1e-9);
  EXPECT_EQ(chart.DateAxis()->AbsoluteMaximum(), chart.DateAxis()->Maximum());
}

// Bands doubles as the expectation for the overlay: where the bands show there is no text,
// otherwise the no-data text stands there.
struct BandCase {
  const char* Name;
  std::vector<TimePoint> First;
  std::vector<TimePoint> Second;
  std::vector<TimePoint> Scaled;
  bool Markers;
  bool Bands;
};

TEST_F(DualAxisTrendChartBuilderTest, BandsShowOnceThereArePointsOrMarkers) {
  // A gap still counts as a point: one record without a value is enough to bring the bands up, and
  // so are markers without any record.
  const BandCase cases[] = {
      {"nothing", {}, {}, {}, false, false},
      {"markers only", {}, {}, {}, true, true},
      {"first series", Hourly(3, 20), {}, {}, false, true},
      {"second series", {}, Hourly(2, 30), {}, false, true},
      {"scaled series", {}, {}, Hourly(4, 1), false, true},
      {"only gaps", {{Start, std::nullopt}}, {}, {}, false, true},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DualAxisTrendChartBuilder chart;
    // Markers come before the series, so the three updates with empty lists that follow must leave
    // the bands in place. The same holds for a filled first series followed by two empty updates.
    if (c.Markers) chart.ShowMarkers(std::nullopt, std::vector<KeyedDateRecord>{{Start, "Visit"}});
    chart.UpdateFirstSeries(c.First);
    chart.UpdateSecondSeries(c.Second);
    chart.UpdateScaledSeries(c.Scaled);
    EXPECT_EQ(chart.Series(0)->Points().size(), c.First.size());
    EXPECT_EQ(chart.Series(1)->Points().size(), c.Second.size());
    EXPECT_EQ(chart.Series(2)->Points().size(), c.Scaled.size());
    EXPECT_EQ(chart.LowerBand()->Parent() != nullptr, c.Bands);
    EXPECT_EQ(chart.UpperBand()->Parent() != nullptr, c.Bands);
    EXPECT_EQ(chart.OverlayText(), c.Bands ? std::nullopt : Texts::ChartNoDataText());
  }
}

// A stored row gives a group, a name and a number. Value is the reading before scaling, Drawn the
// height expected on the chart.
struct ScaledCase {
  const char* Name;
  std::vector<FlattenedRow> Stored;
  std::optional<double> Value;
  // None: a gap.
  std::optional<double> Drawn;
};

TEST_F(DualAxisTrendChartBuilderTest, ScaledValuesUseTheStoredParametersElseTheirDefaults) {
  // The height is the offset plus the scale times the value. The default cases fix the line at 80
  // - 60 * value, so 1 gives 20 and 0.5 gives 50. With both parameters stored, 100 - 50 * 1.2 is
  // 40; with the offset alone, 100 - 60 * 1 is 40 as well, so a missing scale falls back by
  // itself. A row in another group is ignored.
  const ScaledCase cases[] = {
      {"defaults, 1", {}, 1.0, 20},
      {"defaults, 0.5", {}, 0.5, 50},
      {"defaults, 0", {}, 0.0, 80},
      {"both stored", {{"Standard", "TrendOffset", 100}, {"Standard", "TrendScale", -50}}, 1.2, 40},
      {"offset stored", {{"Standard", "TrendOffset", 100}}, 1.0, 40},
      {"stored in another group", {{"Extended", "TrendScale", -50}}, 1.0, 20},
      {"absent value", {{"Standard", "TrendOffset", 100}}, std::nullopt, std::nullopt},
  };
  for (const ScaledCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one database within a single test, for which SetUp runs just once, so the
    // rows of the case before must go. The new rows are in place before the chart is made.
    LocalDatabase::Connection().DeleteAll<FlattenedRow>();
    LocalDatabase::Connection().InsertAll(c.Stored);
    DualAxisTrendChartBuilder chart;
    // The second record has a value in every case, which shows that a gap in front of it does not
    // shorten the series.
    chart.UpdateScaledSeries({{Start, c.Value}, {Start.AddHours(1), 0.5}});
    const auto& points = chart.Series(2)->Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].X, ChartDates::ToLocalValue(Start));
    if (c.Drawn) {
      EXPECT_DOUBLE_EQ(points[0].Y, *c.Drawn);
    } else {
      // A gap is a NaN, which compares unequal even to itself, so an equality check could not find
      // it.
      EXPECT_TRUE(std::isnan(points[0].Y));
    }
    EXPECT_EQ(chart.Series(2)->Parent(), chart.Model().get());
  }
}

TEST_F(DualAxisTrendChartBuilderTest, AbsentValuesAreGapsAndClearKeepsTheBands) {
  DualAxisTrendChartBuilder chart;
  chart.UpdateFirstSeries({{Start, 10.0}, {Start.AddHours(1), std::nullopt}});
  EXPECT_TRUE(std::isnan(chart.Series(0)->Points()[1].Y));
  // A gap keeps its place in time: the absent value still has the X of its hour.
  EXPECT_EQ(chart.Series(0)->Points()[1].X, ChartDates::ToLocalValue(Start.AddHours(1)));
  chart.ShowMarkers(std::vector<StatusEntryRecord>{{Start}}, std::nullopt);
  // The bands came up with the first update. Clear drops the points and markers that brought them,
  // yet must leave them attached, so a cleared chart differs from a new one.
  chart.Clear();
  EXPECT_TRUE(chart.Series(0)->Points().empty());
  EXPECT_TRUE(chart.Markers().empty());
  EXPECT_NE(chart.LowerBand()->Parent(), nullptr);
  EXPECT_NE(chart.UpperBand()->Parent(), nullptr);
  EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
}

TEST_F(DualAxisTrendChartBuilderTest, DrawsBothScalesTheBandsAcrossTheWidthAndTheLegendOutside) {
  DualAxisTrendChartBuilder chart;
  chart.ConfigureLegend();
  // The end plus the added day makes seven days, which the 168 hourly points fill almost to the
  // right edge.
  chart.SetDateRange(Start, Start.AddDays(6));
  chart.UpdateFirstSeries(Hourly(7 * 24, 40));
  chart.UpdateSecondSeries(Hourly(7 * 24, 20));
  // Drawn at 5 on the right scale.
  chart.UpdateScaledSeries(Hourly(7 * 24, 1.25));
  const RenderedChart drawn = Render(*chart.Model(), "dual-axis");
  const auto& area = drawn.Layout.PlotArea;
  const auto* left = drawn.Layout.Find(chart.LeftAxis().get());
  const auto* right = drawn.Layout.Find(chart.RightAxis().get());
  const auto* dates = drawn.Layout.Find(chart.DateAxis().get());
  ASSERT_TRUE(left && right && dates);
  EXPECT_EQ(left->Scale.Maximum(), 60);
  EXPECT_EQ(right->Scale.Maximum(), 12);
  EXPECT_LE(left->Line, area.Left() + 1);
  EXPECT_GE(right->Line, area.Right() - 1);
  EXPECT_FALSE(left->Labels.empty());
  EXPECT_FALSE(right->Labels.empty());

  // Each band fills the full width between its values on the right scale, under the grid.
  const Color lower = Color::FromRgb((255 + 255) / 2, (187 + 255) / 2, (120 + 255) / 2);
  // The bands are half transparent, so the expected colours are averages with white: 255, 221, 187
  // for the lower band and 150, 207, 161 for the upper one after integer division.
  const Color upper = Color::FromRgb((46 + 255) / 2, (160 + 255) / 2, (67 + 255) / 2);
  // The middle of the lower band is 3.175 on the right scale, as far as possible from both of its
  // edges.
  const int lowerRow = int(right->Scale.ToScreen((2.85 + 3.5) / 2));
  const int upperRow = int(right->Scale.ToScreen(8.5));
  // Columns three pixels inside either edge show that the bands span the plot and not just the
  // range of the points.
  for (const int x : {int(area.Left()) + 3, int(area.Right()) - 3}) {
    EXPECT_TRUE(Near(drawn.Image.PixelAt(x, lowerRow), lower, 6)) << x;
    EXPECT_TRUE(Near(drawn.Image.PixelAt(x, upperRow), upper, 6)) << x;
    // Screen rows grow downwards, so adding 3 lands just below 2.85, where no band is left and the
    // ground is white.
    EXPECT_TRUE(Near(drawn.Image.PixelAt(x, int(right->Scale.ToScreen(2.85)) + 3),
                     Color::FromRgb(255, 255, 255), 30))
        << x;
  }
  // Three rows above 3.5 already belong to the upper band, so there is no gap at the shared
  // threshold.
  EXPECT_TRUE(Near(drawn.Image.PixelAt(int(area.Left()) + 3, int(right->Scale.ToScreen(3.5)) - 3),
                   upper, 6));

  // Thirty hours after Start is 2 March 07:00 local, well inside the data, so the three lines
  // cross this column.
  const int column = int(dates->Scale.ToScreen(ChartDates::ToLocalValue(Start.AddHours(30))));
  const int first = int(left->Scale.ToScreen(40));
  const int second = int(left->Scale.ToScreen(20));
  // With no parameters stored the defaults apply to the reading of 1.25: 80 - 60 * 1.25 is 5.
  const int scaled = int(right->Scale.ToScreen(5));
  // The colours stand in series order and are used again for the legend symbols below.
  const Color colours[] = {Color::FromRgb(255, 0, 0), ChartPalette::TrendSecond(),
                           Color::FromRgb(0, 0, 255)};
  EXPECT_TRUE(ColumnHas(drawn.Image, column, first - 2, first + 3, colours[0]));
  EXPECT_TRUE(ColumnHas(drawn.Image, column, second - 2, second + 3, colours[1]));
  EXPECT_TRUE(ColumnHas(drawn.Image, column, scaled - 2, scaled + 3, colours[2]));

  ASSERT_TRUE(drawn.Layout.Legend.has_value());
  const auto& legend = *drawn.Layout.Legend;
  // A smaller row is higher on the screen, so this puts the legend above the plot; its right edge
  // lines up with the plot's to within a pixel.
  EXPECT_LE(legend.Bounds.Bottom(), area.Top());
  EXPECT_NEAR(legend.Bounds.Right(), area.Right(), 1);
  ASSERT_TRUE(legend.Title.has_value());
  EXPECT_EQ(legend.Title->Text, Texts::ChartLegendTitle());
  // The titles are held as optionals, and an absent one is compared as an empty label.
  const std::optional<std::string> titles[] = {Texts::TrendSeriesTitle1(), Texts::SeriesTitle1(),
                                               Texts::ChoiceText3()};
  ASSERT_EQ(legend.Entries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& entry = legend.Entries[i];
    EXPECT_EQ(entry.Series, chart.Series(i).get());
    EXPECT_EQ(entry.Label.Text, titles[i].value_or(""));
    // The symbol's middle column is searched from top to bottom, so the coloured line may lie at
    // any height in its box.
    EXPECT_TRUE(ColumnHas(drawn.Image, int(entry.Symbol.Center().X), int(entry.Symbol.Top()),
                          int(entry.Symbol.Bottom()) + 1, colours[i]));
  }
}

// The chart page's plot view on a phone, upright and turned, with a month of markers as long as
// the server's: each marker text is drawn whole, inside the plot, no smaller than can be read.
TEST_F(DualAxisTrendChartBuilderTest, MarkerTextsStayWholeInsideThePlotUprightAndTurned) {
  DualAxisTrendChartBuilder chart;
  chart.ConfigureLegend();
  // Day 29 plus the added day gives 30 days, the length of the hourly series below.
  chart.SetDateRange(Start, Start.AddDays(29));
  chart.UpdateFirstSeries(Hourly(30 * 24, 40));
  std::vector<StatusEntryRecord> events;
  std::vector<KeyedDateRecord> entries;
  // Days 0, 4 and so on up to 24 give seven events, and an entry two days after each gives seven
  // more. No two share an instant, so none are merged and the labels are as crowded as the data
  // allows.
  for (int day = 0; day < 28; day += 4) {
    StatusEntryRecord event;
    event.Date = Start.AddDays(day).AddHours(13);
    event.Status = "acknowledged";
    event.Text2 = "Reported";
    event.Kind = StatusKind::General;
    events.push_back(event);
    entries.push_back({Start.AddDays(day + 2).AddHours(11), "Feeding"});
  }
  chart.ShowMarkers(events, entries);
  const PhoneScreen screens[] = {{"upright", 390, 751}, {"turned", 844, 297}};
  const platform::render::PlotRenderer renderer;
  for (const PhoneScreen& screen : screens) {
    SCOPED_TRACE(screen.Name);
    const RenderedChart drawn = Render(*chart.Model(), screen.Name, screen.Width, screen.Height);
    // The labels are worked out from the layout of the image just drawn, so their boxes can be
    // held against that image's plot area.
    const auto labels = platform::render::PlotLabels::LineTexts(*chart.Model(), drawn.Layout,
                                                                renderer.Text(), renderer.Theme());
    // Labels and markers are matched by index below, so unequal counts must stop the test here.
    ASSERT_EQ(labels.size(), chart.Markers().size());
    const auto& area = drawn.Layout.PlotArea;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const auto& label = labels[i].Label;
      std::string whole = label.Text;
      // A label may be broken over several lines. With the breaks turned back into spaces it must
      // equal the marker's text, which shows that nothing was cut.
      std::replace(whole.begin(), whole.end(), '\n', ' ');
      EXPECT_EQ(whole, chart.Markers()[i]->Text());
      EXPECT_TRUE(area.Contains(label.Bounds)) << "'" << whole << "' runs past the plot";
      EXPECT_GE(labels[i].Font.Size, ChartFonts::SmallestLabelSize);
    }
  }
}

}  // namespace
}  // namespace velkaro::test
