/*
 * Holds what the level charts share: a keyed value axis, a local-time date axis and one line per
 * category. A derived builder chooses the series count and scale, then on each update calls
 * FillSeries before UpdateRange, because the date range is read back from the filled points. The
 * waiting text stands until UpdateRange removes it or replaces it with the no-data text.
 */
#include "charts/LevelChartBuilderBase.h"

#include <algorithm>

#include "charts/ChartAxes.h"
#include "charts/ChartDates.h"
#include "charts/ChartSeriesFactory.h"
#include "charts/PointRange.h"
#include "platform/core/Color.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace plot = platform::plot;
using platform::core::Color;
using Texts = TextResourceSet3;

namespace {

// One key for the level scale of both charts.
constexpr const char* LevelAxisKey = "level";

// Maps a zero-based category to its title and colour. The default branch serves index 5, the sixth
// category, with a thicker line and larger markers than the factory's defaults of 2 and 3; any
// higher index would repeat it.
std::shared_ptr<plot::LineSeries> CreateSeries(std::size_t category) {
  switch (category) {
    case 0:
      return ChartSeriesFactory::CreateOnAxis(Texts::SeriesTitle1().value_or(""),
                                              Color::FromRgb(11, 36, 251), LevelAxisKey);
    case 1:
      return ChartSeriesFactory::CreateOnAxis(Texts::SeriesTitle2().value_or(""),
                                              Color::FromRgb(15, 127, 18), LevelAxisKey);
    case 2:
      return ChartSeriesFactory::CreateOnAxis(Texts::SeriesTitle3().value_or(""),
                                              Color::FromRgb(255, 253, 56), LevelAxisKey);
    case 3:
      return ChartSeriesFactory::CreateOnAxis(Texts::SeriesTitle4().value_or(""),
                                              Color::FromRgb(253, 164, 40), LevelAxisKey);
    case 4:
      return ChartSeriesFactory::CreateOnAxis(Texts::SeriesTitle5().value_or(""),
                                              Color::FromRgb(252, 13, 27), LevelAxisKey);
    default:
      return ChartSeriesFactory::CreateOnAxis(Texts::SeriesTitle6().value_or(""),
                                              Color::FromRgb(0, 0, 0), LevelAxisKey, 4, 5);
  }
}

}  // namespace

// The series count must be 5 or 6: UpdateRange reads index 4, and FillSeries has six values per
// record to index into.
LevelChartBuilderBase::LevelChartBuilderBase(std::size_t seriesCount,
                                             const std::optional<std::string>& axisTitle,
                                             double maximum,
                                             const std::optional<std::string>& dateLabelFormat)
    : dateAxis_(ChartAxes::CreateDateAxis(dateLabelFormat)),
      valueAxis_(ChartAxes::CreateValueAxis(LevelAxisKey, 0, maximum)) {
  valueAxis_->SetTitle(axisTitle.value_or(""));
  for (std::size_t category = 0; category < seriesCount; ++category) {
    series_.push_back(CreateSeries(category));
  }
  Model()->Axes().Add(valueAxis_);
  Model()->Axes().Add(dateAxis_);
  SetOverlayText(Texts::ChartWaitingText());
}

// Unlike FillSeries, which replaces points only, this also takes the date markers away.
void LevelChartBuilderBase::Clear() {
  for (const auto& series : series_) series->Points().clear();
  RemoveMarkers();
  SetOverlayText(Texts::ChartWaitingText());
}

// An empty list leaves every series without points but still in the model.
void LevelChartBuilderBase::FillSeries(const std::vector<MeasurementRecordB>& records) {
  for (const auto& series : series_) series->Points().clear();
  for (const MeasurementRecordB& record : records) {
    // Local time, as the markers and every other chart.
    const double x = ChartDates::ToLocalValue(record.Time);
    // Indexed by category, in the order the series were created; with five series the sixth value
    // is not used.
    const double values[] = {record.Value1, record.Value2, record.Value3,
                             record.Value4, record.Value5, record.Value6};
    for (std::size_t n = 0; n < series_.size(); ++n) series_[n]->Points().push_back({x, values[n]});
  }
  // The last category first, so the first is drawn on top.
  std::for_each(series_.rbegin(), series_.rend(),
                [this](const auto& series) { EnsureInModel(Model()->Series(), series); });
}

// Sets the date axis to the span of the points, or shows the no-data text and leaves the axis as
// it was.
void LevelChartBuilderBase::UpdateRange() {
  const PointRange first = PointRange::OfX(*series_[0]).value_or(PointRange::Empty());
  const PointRange fifth = PointRange::OfX(*series_[4]).value_or(PointRange::Empty());
  // Takes the wider span of the two series: the earlier start and the later end.
  const double lo = std::min(first.Lo, fifth.Lo);
  const double hi = std::max(first.Hi, fifth.Hi);
  // The span must have a length: records at 45000 and 45003 show exactly those three days, while a
  // single record gives hi - lo = 0 and the no-data text.
  if (hi > 0 && lo > 0 && hi - lo > 0) {
    ChartAxes::FixRange(*dateAxis_, lo, hi);
    SetOverlayText(std::nullopt);
  } else {
    SetOverlayText(Texts::ChartNoDataText());
  }
  RequestRedraw();
}

}  // namespace velkaro
