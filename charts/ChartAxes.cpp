/*
 * Makes ready-styled axes that the caller still has to add to a plot. Value axes are locked to one
 * range, while date axes get no range here and keep their default zoom and pan.
 */
#include "charts/ChartAxes.h"

#include <utility>

#include "charts/ChartDates.h"

namespace velkaro {

namespace plot = platform::plot;

std::shared_ptr<plot::LinearAxis> ChartAxes::CreateValueAxis(std::string key, double minimum,
                                                             double maximum,
                                                             plot::AxisPosition position) {
  auto axis = std::make_shared<plot::LinearAxis>();
  axis->SetPosition(position);
  axis->SetKey(std::move(key));
  FixRange(*axis, minimum, maximum);
  axis->SetIsZoomEnabled(false);
  axis->SetIsPanEnabled(false);
  axis->SetMajorGridlineStyle(plot::LineStyle::Solid);
  axis->SetMinorGridlineStyle(plot::LineStyle::Dot);
  return axis;
}

std::shared_ptr<plot::DateTimeAxis> ChartAxes::CreateDateAxis(
    const std::optional<std::string>& labelFormat) {
  auto axis = std::make_shared<plot::DateTimeAxis>();
  axis->SetPosition(plot::AxisPosition::Bottom);
  axis->SetAngle(30);
  axis->SetMajorGridlineStyle(plot::LineStyle::Solid);
  axis->SetMinorGridlineStyle(plot::LineStyle::Dot);
  // Without a label format the formatter gets an empty format string.
  axis->SetLabelFormatter(ChartDates::LabelFormatter(labelFormat.value_or("")));
  return axis;
}

// Sets the visible range and the limits together, so the view starts at the full range. The bounds
// are not checked, so the caller must pass them in order.
void ChartAxes::FixRange(plot::Axis& axis, double minimum, double maximum) {
  axis.SetMinimum(minimum);
  axis.SetAbsoluteMinimum(minimum);
  axis.SetMaximum(maximum);
  axis.SetAbsoluteMaximum(maximum);
}

}  // namespace velkaro
