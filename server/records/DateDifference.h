#pragma once

#include <cstdint>

#include "platform/core/DateTime.h"

namespace velkaro {

// The calendar difference between two dates in whole years, months and days; times of day are
// ignored. A borrowed month always has the length of the start date's month.
class DateDifference {
 public:
  // ArgumentError when start lies after end.
  DateDifference(const platform::core::DateTime& start, const platform::core::DateTime& end);
  // From start to today's local date.
  explicit DateDifference(const platform::core::DateTime& start);

  int32_t Years() const { return years_; }
  int32_t Months() const { return months_; }
  int32_t Days() const { return days_; }

 private:
  int32_t years_;
  int32_t months_;
  int32_t days_;
};

}  // namespace velkaro
