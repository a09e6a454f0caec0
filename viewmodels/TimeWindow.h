#pragma once

#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace velkaro {

// A window of time that a view model asks the server for, both bounds in UTC. "Now" is read from
// the current clock when the window is made, "today" is the local date then.
struct TimeWindow {
  platform::core::DateTime From;
  platform::core::DateTime To;

  // The bounds as query texts.
  std::string FromText() const;
  std::string ToText() const;

  // From now minus the span to now.
  static TimeWindow Back(platform::core::TimeSpan span);
  // From now minus that many calendar months (the day kept, or the month's last day) to now.
  static TimeWindow MonthsBack(int months);
  // From now minus that many calendar years to now.
  static TimeWindow YearsBack(int years);
  // From the local midnight that many days before today to today's local midnight, both at the
  // local zone's offset of now.
  static TimeWindow LocalDaysBeforeToday(int days);
  // From the local midnight that many days before today to the last second of today.
  static TimeWindow LocalDaysThroughToday(int days);
};

}  // namespace velkaro
