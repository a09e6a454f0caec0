#include "server/records/DateDifference.h"

#include "platform/core/Error.h"

namespace velkaro {

using platform::core::DateTime;

DateDifference::DateDifference(const DateTime& start, const DateTime& end) {
  const int sy = start.Year(), sm = start.Month(), sd = start.Day();
  const int ey = end.Year(), em = end.Month(), ed = end.Day();
  if (sy > ey || (sy == ey && sm > em) || (sy == ey && sm == em && sd > ed)) {
    throw platform::core::ArgumentError("The start date lies after the end date.");
  }
  const int dim = DateTime::DaysInMonth(sy, sm);
  // At most one month is carried: the last month has passed once end's day reaches the start day,
  // and the days after that stay days even when they outnumber a short start month.
  const bool carried = ed >= sd;
  const int months = 12 * (ey - sy) + em - sm - (carried ? 0 : 1);
  years_ = months / 12;
  months_ = months % 12;
  days_ = carried ? ed - sd : ed + dim - sd;
}

DateDifference::DateDifference(const DateTime& start) : DateDifference(start, DateTime::Today()) {}

}  // namespace velkaro
