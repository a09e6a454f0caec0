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
  const int carried = ed >= sd ? 1 : 0;
  const int rest = carried == 1 ? ed - sd : ed + (dim - sd);
  if (em > sm) {
    years_ = ey - sy;
    months_ = em - (sm + 1) + carried;
    days_ = rest;
  } else if (em == sm && ed >= sd) {
    years_ = ey - sy;
    months_ = 0;
    days_ = ed - sd;
  } else if (em == sm) {
    years_ = ey - 1 - sy;
    months_ = 11;
    days_ = dim - (sd - ed);
  } else {
    years_ = ey - 1 - sy;
    months_ = em + (11 - sm) + carried;
    days_ = rest;
  }
}

DateDifference::DateDifference(const DateTime& start) : DateDifference(start, DateTime::Today()) {}

}  // namespace velkaro
