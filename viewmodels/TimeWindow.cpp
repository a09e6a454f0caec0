/*
 * Builds windows from the clock and renders their bounds as query texts. Spans, months and years
 * count back from the present moment, while the local-day windows start at a local midnight that
 * is converted to UTC.
 */
#include "viewmodels/TimeWindow.h"

#include "server/QueryDateText.h"

namespace velkaro {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;

namespace {

// Sets the kind without shifting the time, so the value must already be in UTC.
DateTime Utc(DateTime value) { return DateTime::SpecifyKind(value, DateTimeKind::Utc); }

}  // namespace

std::string TimeWindow::FromText() const { return QueryDateText(From); }

std::string TimeWindow::ToText() const { return QueryDateText(To); }

TimeWindow TimeWindow::Back(TimeSpan span) {
  const DateTime to = DateTime::UtcNow();
  return {to - span, to};
}

TimeWindow TimeWindow::MonthsBack(int months) {
  const DateTime from = DateTime::UtcNow().AddMonths(-months);
  return {from, DateTime::UtcNow()};
}

TimeWindow TimeWindow::YearsBack(int years) {
  const DateTime from = DateTime::UtcNow().AddYears(-years);
  return {from, DateTime::UtcNow()};
}

TimeWindow TimeWindow::LocalDaysBeforeToday(int days) {
  // One reading of the clock for both the date and the offset, so the bounds move together.
  const DateTime utcNow = DateTime::UtcNow();
  const DateTime localNow = utcNow.ToLocalTime();
  // Two hours ahead of UTC this is -2 h, so local midnight becomes 22:00 UTC of the day before.
  const TimeSpan offset = utcNow - localNow;
  const DateTime today = localNow.Date();
  return {Utc(today.AddDays(-days) + offset), Utc(today + offset)};
}

// With 7 days the window covers eight local dates, today included. Each bound is converted
// separately.
TimeWindow TimeWindow::LocalDaysThroughToday(int days) {
  const DateTime today = DateTime::Today();
  return {today.AddDays(-days).ToUniversalTime(),
          (today.AddDays(1) - TimeSpan::FromSeconds(1)).ToUniversalTime()};
}

}  // namespace velkaro
