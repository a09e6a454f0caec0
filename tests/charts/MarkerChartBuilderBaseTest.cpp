/*
 * Checks how dated records become vertical marker lines: records of one instant are merged into a
 * single line whose label lists their texts and whose colour depends on what was merged. Two small
 * charts give the base classes a date axis and a value axis; one takes entries, the other events
 * and entries. ShowMarkers replaces the markers of the call before, and its result is read from
 * both the builder's marker list and the model's annotations, which must agree. Dates go in as UTC
 * and come out in local time, one hour ahead here.
 */
#include "charts/MarkerChartBuilderBase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "charts/ChartAxes.h"
#include "charts/ChartPalette.h"
#include "charts/TwoSourceMarkerChartBuilderBase.h"
#include "platform/core/Culture.h"
#include "platform/plot/DateTimeAxis.h"
#include "tests/charts/ChartTest.h"

namespace velkaro::test {
namespace {

using platform::core::Color;
using platform::core::Culture;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::plot::DateTimeAxis;

// Marker layers over a bare date axis and value axis.
class OneSourceChart final : public MarkerChartBuilderBase {
 public:
  OneSourceChart() {
    Model()->Axes().Add(ChartAxes::CreateDateAxis("dd.MM."));
    Model()->Axes().Add(ChartAxes::CreateValueAxis("value", 0, 10));
  }
};

// Takes events besides entries, and either list may be absent.
class TwoSourceChart final : public TwoSourceMarkerChartBuilderBase {
 public:
  TwoSourceChart() {
    Model()->Axes().Add(ChartAxes::CreateDateAxis("dd.MM."));
    Model()->Axes().Add(ChartAxes::CreateValueAxis("value", 0, 10));
  }
};

// Noon UTC is 13:00 local in the fixture's zone, the time that the expected labels carry.
const DateTime Noon(2024, 3, 4, 12, 0, 0, 0, DateTimeKind::Utc);
const Color Highlighted = Color::FromRgb(70, 0, 255);

KeyedDateRecord Entry(std::string text, DateTime date = Noon) { return {date, std::move(text)}; }

// A detail or kind that is not given stays absent in the record and then leaves no trace in the
// label.
StatusEntryRecord Event(std::string status, std::optional<std::string> detail = std::nullopt,
                        std::optional<StatusKind> kind = std::nullopt, DateTime date = Noon) {
  StatusEntryRecord event;
  event.Date = date;
  event.Status = std::move(status);
  event.Text2 = std::move(detail);
  event.Kind = kind;
  return event;
}

// Expected labels take the record's own status text, so the cases check how a label is put
// together and not how a status is worded.
std::string StatusOf(const std::string& status) { return Event(status).StatusText(); }

using MarkerChartBuilderBaseTest = ZonedChartTest<1>;

struct Expected {
  std::string Label;
  Color Colour;
};

// Absent and empty lists are different inputs with the same outcome, no markers. Markers holds the
// expected lines in the order the chart must keep them.
struct MarkerCase {
  const char* Name;
  std::optional<std::vector<StatusEntryRecord>> Events;
  std::optional<std::vector<KeyedDateRecord>> Entries;
  std::vector<Expected> Markers;
};

TEST_F(MarkerChartBuilderBaseTest, GroupsByDateAndColoursByWhatTheMarkerStandsFor) {
  const std::string date = "03/04/2024 13:00: ";
  // A label is the date, then the events, then the entries, joined by semicolons. A highlighted
  // event sets the colour even beside an entry; another event is dark when alone and takes the
  // default colour once an entry joins it. A blank detail is dropped while its kind stays. An
  // event at 15:00 and an entry at 13:00 of one day stay apart, because grouping goes by the
  // instant and not by the day.
  const MarkerCase cases[] = {
      {"both absent", std::nullopt, std::nullopt, {}},
      {"both empty", std::vector<StatusEntryRecord>{}, std::vector<KeyedDateRecord>{}, {}},
      {"three entries of one date",
       std::nullopt,
       std::vector{Entry("a"), Entry("b"), Entry("c")},
       {{date + "a; b; c", ChartPalette::MarkerDefault()}}},
      {"highlighted event and entry",
       std::vector{Event(std::string(StatusEntryRecord::HighlightedStatus))},
       std::vector{Entry("note")},
       {{date + StatusOf(std::string(StatusEntryRecord::HighlightedStatus)) + "; note",
         Highlighted}}},
      {"other event alone",
       std::vector{Event("closed")},
       std::nullopt,
       {{date + StatusOf("closed"), ChartPalette::Dark()}}},
      {"other event and entry",
       std::vector{Event("closed")},
       std::vector{Entry("note")},
       {{date + StatusOf("closed") + "; note", ChartPalette::MarkerDefault()}}},
      {"entry alone",
       std::nullopt,
       std::vector{Entry("note")},
       {{date + "note", ChartPalette::MarkerDefault()}}},
      {"event with detail and kind",
       std::vector{Event("closed", "Door", StatusKind::Health)},
       std::nullopt,
       {{date + StatusOf("closed") + " - Door (2)", ChartPalette::Dark()}}},
      {"blank detail",
       std::vector{Event("closed", "  ", StatusKind::General)},
       std::nullopt,
       {{date + StatusOf("closed") + " (0)", ChartPalette::Dark()}}},
      {"one day, two times of day",
       std::vector{Event("closed", std::nullopt, std::nullopt, Noon.AddHours(2))},
       std::vector{Entry("note")},
       {{"03/04/2024 15:00: " + StatusOf("closed"), ChartPalette::Dark()},
        {date + "note", ChartPalette::MarkerDefault()}}},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TwoSourceChart chart;
    // This earlier marker must be gone after the second call, even in the case where both new
    // lists are absent.
    chart.ShowMarkers(std::vector{Event("earlier", std::nullopt, std::nullopt, Noon.AddDays(-3))},
                      std::nullopt);
    chart.ShowMarkers(c.Events, c.Entries);
    ASSERT_EQ(chart.Markers().size(), c.Markers.size());
    // No overlay text is set here, so the annotations are the markers and nothing else.
    EXPECT_EQ(chart.Model()->Annotations().Count(), c.Markers.size());
    for (std::size_t i = 0; i < c.Markers.size(); ++i) {
      const auto& marker = *chart.Markers()[i];
      EXPECT_EQ(chart.Model()->Annotations()[i], chart.Markers()[i]);
      EXPECT_EQ(marker.Text(), c.Markers[i].Label);
      EXPECT_EQ(marker.Color(), c.Markers[i].Colour);
      EXPECT_EQ(marker.TextRotation(), 180);
      EXPECT_EQ(marker.Type(), platform::plot::LineAnnotationType::Vertical);
    }
  }
}

TEST_F(MarkerChartBuilderBaseTest, MarkersStandOneDayAfterTheLocalDate) {
  OneSourceChart chart;
  // The entry b falls at 18:00 local, later than the 13:00 of a and c, yet its marker comes first
  // because nothing is sorted by time.
  chart.ShowMarkers(std::vector{Entry("b", Noon.AddHours(5)), Entry("a"), Entry("c")});
  ASSERT_EQ(chart.Markers().size(), 2u);
  // Groups keep the order their date first occurs in.
  EXPECT_EQ(chart.Markers()[0]->X(), DateTimeAxis::ToDouble(DateTime(2024, 3, 5, 18, 0, 0)));
  EXPECT_EQ(chart.Markers()[1]->X(), DateTimeAxis::ToDouble(DateTime(2024, 3, 5, 13, 0, 0)));
  // The line stands on 5 March, but the label keeps the entries' own date, 4 March.
  EXPECT_EQ(chart.Markers()[1]->Text(), "03/04/2024 13:00: a; c");
  EXPECT_EQ(chart.Markers()[1]->Color(), ChartPalette::MarkerDefault());
}

// A marker's date reads as the list cells and the summaries write dates.
TEST_F(MarkerChartBuilderBaseTest, MarkerDatesTakeTheCulturesForm) {
  const struct {
    const char* culture;
    const char* label;
  } cases[] = {{"en", "3/4/2024 1:00 PM: a"}, {"de", "04.03.2024 13:00: a"}};
  for (const auto& c : cases) {
    // The culture must be in force before ShowMarkers builds the label, since the date is written
    // into the text at that point.
    Culture::SetCurrent(Culture::Get(c.culture));
    OneSourceChart chart;
    chart.ShowMarkers(std::vector{Entry("a")});
    ASSERT_EQ(chart.Markers().size(), 1u);
    EXPECT_EQ(chart.Markers()[0]->Text(), c.label) << c.culture;
  }
  // The other tests here spell dates in the invariant form, such as 03/04/2024 13:00, so that
  // culture is put back after the loop.
  Culture::SetCurrent(Culture::Invariant());
}

TEST_F(MarkerChartBuilderBaseTest, ShowingTwiceLeavesOneSetAndRemovingLeavesTheRest) {
  OneSourceChart chart;
  chart.SetOverlayText("Wait");
  const std::vector entries{Entry("a"), Entry("b", Noon.AddDays(1))};
  chart.ShowMarkers(entries);
  chart.ShowMarkers(entries);
  EXPECT_EQ(chart.Markers().size(), 2u);
  // Two markers plus the overlay make three; a first set left behind would make five.
  EXPECT_EQ(chart.Model()->Annotations().Count(), 3u);
  chart.RemoveMarkers();
  EXPECT_TRUE(chart.Markers().empty());
  ASSERT_EQ(chart.Model()->Annotations().Count(), 1u);
  // The overlay shares the annotation list with the markers, so removing must take out the markers
  // one by one and not empty the list.
  EXPECT_EQ(chart.Model()->Annotations()[0], chart.Overlay());
  // An absent list on a chart without markers adds nothing and leaves the overlay alone.
  chart.ShowMarkers(std::nullopt);
  EXPECT_EQ(chart.Model()->Annotations().Count(), 1u);
}

}  // namespace
}  // namespace velkaro::test
