#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// What a caption/value line of the field grid shows; None hides the line.
enum class FieldKind : int32_t {
  None = 0,
  Category = 1,
  DaysSinceEvent = 2,
  ReferenceDate = 3,
  ElapsedDays = 4,
  State = 5,
  EndDate = 6,
  DaysSinceStart = 7,
  DaysRemaining = 8,
};

BOOST_DESCRIBE_ENUM(FieldKind, None, Category, DaysSinceEvent, ReferenceDate, ElapsedDays, State,
                    EndDate, DaysSinceStart, DaysRemaining)

}  // namespace velkaro
