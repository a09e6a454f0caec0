#pragma once

#include <boost/describe/enum.hpp>

#include "platform/core/DateTime.h"
#include "platform/plot/Axis.h"

namespace platform::plot {

enum class DateTimeIntervalType { Auto, Hours, Days };
BOOST_DESCRIBE_ENUM(DateTimeIntervalType, Auto, Hours, Days)

// An axis over the numeric date form: days since 1899-12-30 00:00 as a double. Ticks fall on
// whole hours or days of that form; steps (MajorStep, MinorStep) are in days.
class DateTimeAxis final : public Axis {
 public:
  DateTimeAxis();

  // The numeric date form of a date-time; the kind is not looked at.
  static double ToDouble(core::DateTime value);
  // The date-time (kind unspecified) of a numeric date, to the nearest millisecond, so every
  // date-time on a whole millisecond comes back exactly. A value outside years 1-9999 or not
  // finite throws ArgumentOutOfRangeError.
  static core::DateTime ToDateTime(double value);

  DateTimeIntervalType IntervalType() const { return intervalType_; }
  void SetIntervalType(DateTimeIntervalType value) { intervalType_ = value; }
  DateTimeIntervalType MinorIntervalType() const { return minorIntervalType_; }
  void SetMinorIntervalType(DateTimeIntervalType value) { minorIntervalType_ = value; }

  AxisTicks Ticks(double pixelLength, double minimumSpacing) const override;

 protected:
  // "yyyy-MM-dd HH:mm"
  std::string DefaultLabel(double value) const override;

 private:
  DateTimeIntervalType intervalType_ = DateTimeIntervalType::Auto;
  DateTimeIntervalType minorIntervalType_ = DateTimeIntervalType::Auto;
};

}  // namespace platform::plot
