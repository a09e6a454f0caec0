/*
 * Draws two dated series against the left scale and a linearly converted third against the right
 * one, with two threshold bands behind them. Each series has its own update, so they can arrive
 * separately and in any order; each update refills its points, puts the series in the model and
 * lets UpdateBands choose between bands and no-data text from the state of the whole chart. The
 * bands share an edge, kept in step by SetUpperThreshold.
 */
#include "charts/DualAxisTrendChartBuilder.h"

#include <algorithm>
#include <string>

#include "charts/ChartAxes.h"
#include "charts/ChartDates.h"
#include "charts/ChartPalette.h"
#include "charts/ChartSeriesFactory.h"
#include "charts/TimePointSeries.h"
#include "platform/core/Color.h"
#include "platform/ui/NamedObjects.h"
#include "resources/TextResourceSet3.h"
#include "util/ParameterCache.h"

namespace velkaro {

namespace plot = platform::plot;
using platform::core::Color;
using Texts = TextResourceSet3;

namespace {

// Series and bands find their axis by these keys, so the axis and whatever is drawn on it must use
// the same constant.
constexpr const char* LeftAxisKey = "left";
constexpr const char* RightAxisKey = "right";

// Across the full width, under the grid, on the right scale.
std::shared_ptr<plot::RectangleAnnotation> CreateBand(const std::optional<std::string>& text,
                                                      Color fill) {
  auto band = std::make_shared<plot::RectangleAnnotation>();
  band->SetYAxisKey(RightAxisKey);
  band->SetText(text.value_or(""));
  band->SetLayer(plot::AnnotationLayer::BelowAxes);
  // Alpha 127 of 255 is about half opaque, so the background still shows through the band.
  band->SetFill(ChartPalette::WithAlpha(fill, 127));
  return band;
}

// The identity conversion for the two series drawn with their values as recorded.
double Unscaled(double value) { return value; }

}  // namespace

// The initial thresholds are set here, not in CreateBand, because one of them touches both bands.
// The series and bands are created but not yet added to the model.
DualAxisTrendChartBuilder::DualAxisTrendChartBuilder()
    : dateAxis_(ChartAxes::CreateDateAxis(Texts::DateLabelFormatA())),
      leftAxis_(ChartAxes::CreateValueAxis(LeftAxisKey, 0, 60)),
      rightAxis_(ChartAxes::CreateValueAxis(RightAxisKey, 0, 12, plot::AxisPosition::Right)),
      lowerBand_(CreateBand(Texts::ChoiceText2(), ChartPalette::LowerBand())),
      upperBand_(CreateBand(Texts::UpperBandText(), ChartPalette::Category2())),
      series_{ChartSeriesFactory::CreateOnAxis(Texts::TrendSeriesTitle1().value_or(""),
                                               Color::FromRgb(255, 0, 0), LeftAxisKey),
              ChartSeriesFactory::CreateOnAxis(Texts::SeriesTitle1().value_or(""),
                                               ChartPalette::TrendSecond(), LeftAxisKey),
              ChartSeriesFactory::CreateOnAxis(Texts::ChoiceText3().value_or(""),
                                               Color::FromRgb(0, 0, 255), RightAxisKey)} {
  platform::ui::RegisterNamedType<DualAxisTrendChartBuilder>();
  dateAxis_->SetIntervalType(plot::DateTimeIntervalType::Days);
  dateAxis_->SetMinorIntervalType(plot::DateTimeIntervalType::Hours);
  rightAxis_->SetMinorGridlineStyle(plot::LineStyle::None);
  upperBand_->SetTextHorizontalAlignment(plot::HorizontalAlignment::Left);

  Model()->Axes().Add(leftAxis_);
  Model()->Axes().Add(rightAxis_);
  Model()->Axes().Add(dateAxis_);
  SetOverlayText(Texts::ChartWaitingText());
  // Both setters must run before the threshold getters are used: the getters dereference the
  // bands' optional lower bounds without a check. The result is a lower band from 2.85 to 3.5 and
  // an upper one starting at 3.5.
  SetLowerThreshold(2.85);
  SetUpperThreshold(3.5);
}

double DualAxisTrendChartBuilder::LowerThreshold() const { return *lowerBand_->MinimumY(); }

void DualAxisTrendChartBuilder::SetLowerThreshold(double value) { lowerBand_->SetMinimumY(value); }

double DualAxisTrendChartBuilder::UpperThreshold() const { return *upperBand_->MinimumY(); }

// One value is written to two bands, so they neither overlap nor leave a gap. Nothing checks that
// it lies above the lower threshold; the caller has to keep that order.
void DualAxisTrendChartBuilder::SetUpperThreshold(double value) {
  upperBand_->SetMinimumY(value);
  lowerBand_->SetMaximumY(value);
}

platform::core::TimeSpan DualAxisTrendChartBuilder::DefaultPeriod() const {
  return platform::core::TimeSpan::FromDays(7);
}

void DualAxisTrendChartBuilder::SetDateRange(platform::core::DateTime start,
                                             platform::core::DateTime end) {
  // One unit on the date axis is one day. Markers stand a day after their date, so the extra day
  // also leaves room for a marker dated at the end.
  ChartAxes::FixRange(*dateAxis_, ChartDates::ToLocalValue(start),
                      ChartDates::ToLocalValue(end) + 1);
}

void DualAxisTrendChartBuilder::UpdateFirstSeries(const std::vector<TimePoint>& records) {
  TimePointSeries::Fill(*series_[0], records, Unscaled);
  EnsureInModel(Model()->Series(), series_[0]);
  UpdateBands();
  RequestRedraw();
}

void DualAxisTrendChartBuilder::UpdateSecondSeries(const std::vector<TimePoint>& records) {
  TimePointSeries::Fill(*series_[1], records, Unscaled);
  EnsureInModel(Model()->Series(), series_[1]);
  UpdateBands();
  RequestRedraw();
}

void DualAxisTrendChartBuilder::UpdateScaledSeries(const std::vector<TimePoint>& records) {
  series_[2]->Points().clear();
  // Both parameters are read before the fill, so all points of one call use the same pair.
  const double offset =
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::TrendOffset, 80.0);
  const double scale =
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::TrendScale, -60.0);
  // With the defaults 1.25 becomes 1.25 × -60 + 80 = 5. The negative scale turns the curve over:
  // higher inputs are drawn lower, and the right scale's 0 to 12 covers inputs from about 1.33
  // down to 1.13.
  TimePointSeries::Fill(*series_[2], records, [=](double value) { return value * scale + offset; });
  EnsureInModel(Model()->Series(), series_[2]);
  UpdateBands();
  RequestRedraw();
}

// The bands are left in the model if they were already there; the waiting text marks the chart as
// empty.
void DualAxisTrendChartBuilder::Clear() {
  for (const auto& series : series_) series->Points().clear();
  RemoveMarkers();
  SetOverlayText(Texts::ChartWaitingText());
}

// Looks at all three series, so an empty result for one does not bring up the no-data text while
// another has points. Markers count as content too, but only those already set when this runs.
void DualAxisTrendChartBuilder::UpdateBands() {
  const bool anyPoints = std::any_of(series_.begin(), series_.end(),
                                     [](const auto& series) { return !series->Points().empty(); });
  if (anyPoints || !Markers().empty()) {
    EnsureInModel(Model()->Annotations(), lowerBand_);
    EnsureInModel(Model()->Annotations(), upperBand_);
    SetOverlayText(std::nullopt);
  } else {
    SetOverlayText(Texts::ChartNoDataText());
  }
  RequestRedraw();
}

}  // namespace velkaro
