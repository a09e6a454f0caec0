/*
 * Turns distribution records into six lines over a shared whole-number position axis. The
 * constructor sets up axes, series and the line at zero, but only the axes go into the model then;
 * the series join on the first update and the zero line once there is a range to show. An update
 * refills the points first, then sets the vertical top, then derives the horizontal range from the
 * points just written. The overlay text tells the states apart: waiting, no data, or none while
 * lines are shown.
 */
#include "charts/DistributionChartBuilder.h"

#include <cmath>

#include "charts/ChartAxes.h"
#include "charts/ChartPalette.h"
#include "charts/ChartSeriesFactory.h"
#include "charts/PointRange.h"
#include "platform/core/Format.h"
#include "platform/ui/NamedObjects.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace plot = platform::plot;
using Texts = TextResourceSet3;

namespace {

// Floor of the vertical top: counts up to 12 leave the scale at 0-12, so charts with small counts
// stay comparable.
constexpr double SmallestCountTop = 12;

}  // namespace

// The order of the series is a contract: index n takes value n + 1 of a record in Update, and
// index 4 supplies the horizontal range.
DistributionChartBuilder::DistributionChartBuilder(std::string_view title)
    : xAxis_(std::make_shared<plot::LinearAxis>()),
      yAxis_(std::make_shared<plot::LinearAxis>()),
      series_{
          ChartSeriesFactory::Create(Texts::SeriesTitle1().value_or(""), ChartPalette::Category1(),
                                     2),
          ChartSeriesFactory::Create(Texts::SeriesTitle2().value_or(""), ChartPalette::Category2(),
                                     2),
          ChartSeriesFactory::Create(Texts::SeriesTitle3().value_or(""), ChartPalette::Category3(),
                                     2),
          ChartSeriesFactory::Create(Texts::SeriesTitle4().value_or(""), ChartPalette::Category4(),
                                     2),
          ChartSeriesFactory::Create(Texts::SeriesTitle5().value_or(""), ChartPalette::Category5(),
                                     2),
          ChartSeriesFactory::Create(Texts::SeriesTitle6().value_or(""), ChartPalette::Dark(), 4)},
      zeroLine_(std::make_shared<plot::LineAnnotation>()) {
  platform::ui::RegisterNamedType<DistributionChartBuilder>();
  Model()->SetPlotAreaBackground(ChartPalette::PlotArea());

  yAxis_->SetPosition(plot::AxisPosition::Left);
  yAxis_->SetTitle(Texts::DistributionYAxisTitle().value_or(""));
  ChartAxes::FixRange(*yAxis_, 0, SmallestCountTop);
  yAxis_->SetIsZoomEnabled(false);
  yAxis_->SetMajorGridlineStyle(plot::LineStyle::Automatic);
  yAxis_->SetMinorStep(1);
  yAxis_->SetMajorStep(2);
  Model()->Axes().Add(yAxis_);

  xAxis_->SetPosition(plot::AxisPosition::Bottom);
  xAxis_->SetTitle(platform::core::Format(Texts::DistributionXAxisTitleFormat().value_or(""),
                                          {std::string(title)}));
  xAxis_->SetAbsoluteMinimum(-25);
  xAxis_->SetAbsoluteMaximum(25);
  xAxis_->SetMajorGridlineStyle(plot::LineStyle::Automatic);
  xAxis_->SetMinorStep(1);
  xAxis_->SetMajorStep(5);
  Model()->Axes().Add(xAxis_);

  zeroLine_->SetType(plot::LineAnnotationType::Vertical);
  zeroLine_->SetX(0);
  zeroLine_->SetLineStyle(plot::LineStyle::Automatic);
  zeroLine_->SetColor(ChartPalette::ZeroLine());
  zeroLine_->SetStrokeThickness(4);

  SetOverlayText(Texts::ChartWaitingText());
}

// Only the points go; series, axes and zero line stay in the model for the next Update.
void DistributionChartBuilder::Clear() {
  for (const auto& series : series_) series->Points().clear();
  SetOverlayText(Texts::ChartWaitingText());
}

// The top is worked out afresh on each call, so it falls back to 12 when later records are
// smaller.
void DistributionChartBuilder::Update(const std::vector<DistributionRecord>& records) {
  double top = SmallestCountTop;
  for (const auto& series : series_) series->Points().clear();
  for (const DistributionRecord& record : records) {
    const double x = record.Position;
    // Same order as series_, since the loop below pairs them by index.
    const double values[] = {record.Value1, record.Value2, record.Value3,
                             record.Value4, record.Value5, record.Value6};
    for (std::size_t n = 0; n < series_.size(); ++n) series_[n]->Points().push_back({x, values[n]});
    if (record.Value6 > top) top = record.Value6;
  }
  for (const auto& series : series_) EnsureInModel(Model()->Series(), series);
  // The next even number not below the largest sixth value.
  if (top > SmallestCountTop) top = 2 * std::ceil(top / 2);
  // Both limits move together, so the visible top does not pass the absolute one. A largest sixth
  // value of 13 gives 2 × ceil(6.5) = 14; 14 stays 14.
  yAxis_->SetAbsoluteMaximum(top);
  yAxis_->SetMaximum(top);
  UpdateXRange();
  RequestRedraw();
}

void DistributionChartBuilder::UpdateXRange() {
  // Each record adds its position to all six series, so the fifth alone gives the range of all.
  // This needs the points to be filled already.
  const PointRange range = PointRange::OfX(*series_[4]).value_or(PointRange::Empty());
  EnsureInModel(Model()->Axes(), xAxis_);
  if (range.Hi > range.Lo) {
    EnsureInModel(Model()->Annotations(), zeroLine_);
    // One position of margin on each side keeps the outer points off the plot's edges: -3 to 8 is
    // shown as -4 to 9.
    ChartAxes::FixRange(*xAxis_, range.Lo - 1, range.Hi + 1);
    SetOverlayText(std::nullopt);
  } else {
    // One position beyond the axis's limits leaves no range to draw: show it as no data.
    if (range.Lo < xAxis_->AbsoluteMinimum().value_or(range.Lo) ||
        range.Hi > xAxis_->AbsoluteMaximum().value_or(range.Hi)) {
      // A limit that is not set falls back to the range's own bound, which makes its comparison
      // false, so only a real limit can clear the points.
      for (const auto& series : series_) series->Points().clear();
    }
    SetOverlayText(Texts::ChartNoDataText());
  }
  RequestRedraw();
}

}  // namespace velkaro
