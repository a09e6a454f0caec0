#pragma once

#include <string>

#include "platform/core/DateTime.h"
#include "platform/plot/Axis.h"

namespace velkaro {

// Dates as the charts place and label them: local time in the plot library's numeric form.
class ChartDates {
 public:
  // The numeric date of the value converted to local time (an unspecified value counts as
  // universal, as the server's dates are).
  static double ToLocalValue(platform::core::DateTime value);
  // Formats a numeric date as it is with the date format; a value outside years 1-9999 gets an
  // empty label instead of failing the drawing.
  static platform::plot::Axis::Formatter LabelFormatter(std::string format);
};

}  // namespace velkaro
