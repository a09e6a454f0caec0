/*
 * Converts between dates and the plot's numbers: values are shifted to local time on the way in,
 * so labels are formatted without a second shift.
 */
#include "charts/ChartDates.h"

#include <utility>

#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/plot/DateTimeAxis.h"

namespace velkaro {

namespace plot = platform::plot;

double ChartDates::ToLocalValue(platform::core::DateTime value) {
  return plot::DateTimeAxis::ToDouble(value.ToLocalTime());
}

plot::Axis::Formatter ChartDates::LabelFormatter(std::string format) {
  return [format = std::move(format)](double value) -> std::string {
    try {
      return platform::core::FormatDateTime(plot::DateTimeAxis::ToDateTime(value), format);
    } catch (const platform::core::ArgumentOutOfRangeError&) {
      return {};
    }
  };
}

}  // namespace velkaro
