/*
 * Turns measurement records into five stacked column series over one category axis and a value
 * axis from 0 to 100. An update sorts its records, appends a label and five items for each, then
 * puts the series in the model and refits the visible range. A column's number is the label count
 * at the moment it is added, so labels and items have to grow and be emptied together. The overlay
 * text follows the state: waiting, no data, or none once there are columns.
 */
#include "charts/PercentColumnChartBuilderBase.h"

#include <algorithm>
#include <utility>

#include "charts/ChartAxes.h"
#include "charts/ChartFonts.h"
#include "charts/ChartPalette.h"
#include "charts/PointRange.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Format.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace plot = platform::plot;
using Texts = TextResourceSet3;

namespace {

// The value axis is created under this key and the series name it, so both sides must use the same
// text.
constexpr const char* PercentAxisKey = "percent";
// A share with its percent sign is wider than a column of a phone held upright; the value axis
// carries the sign, so the segments show the bare number.
constexpr const char* ShareLabelFormat = "{0:0}";
constexpr double ColumnsInView = 9;
// Column i is centred on i: a range that ends half a column beyond the outer columns shows them
// whole.
constexpr double HalfColumn = 0.5;

}  // namespace

PercentColumnChartBuilderBase::PercentColumnChartBuilderBase(Variant variant)
    : variant_(variant),
      valueAxis_(ChartAxes::CreateValueAxis(PercentAxisKey, 0, 100)),
      categoryAxis_(std::make_shared<plot::CategoryAxis>()),
      columns_{CreateColumnSeries(Texts::SeriesTitle1().value_or(""), ChartPalette::Category1(),
                                  ChartPalette::Light()),
               CreateColumnSeries(Texts::SeriesTitle2().value_or(""), ChartPalette::Category2(),
                                  ChartPalette::Dark()),
               CreateColumnSeries(Texts::SeriesTitle3().value_or(""), ChartPalette::Category3(),
                                  ChartPalette::Dark()),
               CreateColumnSeries(Texts::SeriesTitle4().value_or(""), ChartPalette::Category4(),
                                  ChartPalette::Light()),
               CreateColumnSeries(Texts::SeriesTitle5().value_or(""), ChartPalette::Category5(),
                                  ChartPalette::Dark())} {
  categoryAxis_->SetPosition(plot::AxisPosition::Bottom);
  categoryAxis_->SetAngle(30);
  categoryAxis_->SetMajorGridlineStyle(plot::LineStyle::Solid);
  categoryAxis_->SetMinorGridlineStyle(plot::LineStyle::Dot);
  categoryAxis_->SetGapWidth(0.5);

  // The format is looked up once and captured by value, so the formatter does not depend on this
  // constructor's locals.
  valueAxis_->SetLabelFormatter([format = Texts::PercentFormat().value_or("")](double value) {
    return platform::core::Format(format, {value});
  });

  Model()->Axes().Add(valueAxis_);
  Model()->Axes().Add(categoryAxis_);
  SetOverlayText(Texts::ChartWaitingText());
}

// Uses no member state, so it can run in the constructor's initialiser list while columns_ is
// still being built.
std::shared_ptr<plot::ColumnSeries> PercentColumnChartBuilderBase::CreateColumnSeries(
    std::string title, platform::core::Color fill, platform::core::Color labelColor) {
  auto series = std::make_shared<plot::ColumnSeries>();
  series->SetTitle(std::move(title));
  series->SetFillColor(fill);
  series->SetYAxisKey(PercentAxisKey);
  // Shares of 40, 30, 15, 10 and 5 pile up to exactly 100, the top of the value axis.
  series->SetIsStacked(true);
  series->SetLabelPlacement(plot::LabelPlacement::Middle);
  series->SetLabelFormatString(ShareLabelFormat);
  // Small enough for "100" in such a column.
  series->SetMinimumLabelFontSize(ChartFonts::SmallestLabelSize);
  series->SetTextColor(labelColor);
  return series;
}

// AddRecord numbers the next column by the label count, so labels left behind here would shift new
// items away from column 0. The series stay in the model and the axis keeps its limits.
void PercentColumnChartBuilderBase::Clear() {
  categoryAxis_->Labels().clear();
  for (const auto& column : columns_) column->Items().clear();
  SetOverlayText(Texts::ChartWaitingText());
}

void PercentColumnChartBuilderBase::Update(const std::vector<MeasurementRecordA>& records) {
  std::vector<MeasurementRecordA> sorted = records;
  // Stable, so records of the same time keep their list order. Only this batch is sorted: a record
  // older than the columns already present still lands to their right.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.Time < b.Time; });
  for (const MeasurementRecordA& record : sorted) AddRecord(record);
  // The constructor adds only the axes; the series join the model here.
  for (const auto& column : columns_) EnsureInModel(Model()->Series(), column);
  UpdateRange();
  RequestRedraw();
}

void PercentColumnChartBuilderBase::AddRecord(const MeasurementRecordA& record) {
  // Taken before the label is pushed, so it is the index the new label gets: with 4 labels
  // present, the record becomes column 4.
  const int index = static_cast<int>(categoryAxis_->Labels().size());
  // Both labels carry a time of day, shown in local time as on every other chart.
  const auto format =
      variant_ == Variant::LastNine ? Texts::DateLabelFormatB() : Texts::DateLabelFormatC();
  categoryAxis_->Labels().push_back(
      platform::core::FormatDateTime(record.Time.ToLocalTime(), format.value_or("")));
  // The order must match columns_, as position n here feeds series n.
  const double values[] = {record.Value1, record.Value2, record.Value3, record.Value4,
                           record.Value5};
  for (std::size_t n = 0; n < columns_.size(); ++n) {
    columns_[n]->Items().push_back({values[n], index});
  }
}

void PercentColumnChartBuilderBase::UpdateRange() {
  // AddRecord gives each series one item per record, so the last series stands for all five.
  const PointRange range = PointRange::OfCategories(*columns_[4]).value_or(PointRange::Empty());
  // Column numbers start at 0; only the empty range, with -1 at both ends, fails this test.
  if (range.Hi >= 0 && range.Lo >= 0) {
    categoryAxis_->SetAbsoluteMinimum(range.Lo - HalfColumn);
    categoryAxis_->SetMaximum(range.Hi + HalfColumn);
    categoryAxis_->SetAbsoluteMaximum(range.Hi + HalfColumn);
    // With 20 columns Hi is 19, so the view runs from 19.5 - 9 = 10.5 to 19.5, which is columns 11
    // to 19. The other variant starts at -0.5 and shows all 20.
    if (variant_ == Variant::LastNine) {
      // May lie below the absolute minimum; the axis clamps what it shows.
      categoryAxis_->SetMinimum(range.Hi + HalfColumn - ColumnsInView);
      categoryAxis_->Reset();
    } else {
      categoryAxis_->SetMinimum(range.Lo - HalfColumn);
    }
    SetOverlayText(std::nullopt);
  } else {
    SetOverlayText(Texts::ChartNoDataText());
  }
  RequestRedraw();
}

}  // namespace velkaro
