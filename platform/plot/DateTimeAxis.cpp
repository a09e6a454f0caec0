/*
 * Converts between date-times and fractional days, and places ticks on a time axis. Range ends and
 * tick positions are doubles in days, while steps are whole milliseconds, so that tick positions
 * come from integer multiples. Ticks settles the major step first, since the minor step may derive
 * from it, then limits both by pixel length before listing positions.
 */
#include "platform/plot/DateTimeAxis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/plot/TickSteps.h"

namespace platform::plot {
namespace {

constexpr int64_t TicksPerMillisecond = 10'000;
constexpr int64_t MsPerSecond = 1'000;
constexpr int64_t MsPerMinute = 60 * MsPerSecond;
constexpr int64_t MsPerHour = 60 * MsPerMinute;
constexpr int64_t MsPerDay = 24 * MsPerHour;
constexpr int64_t TicksPerDay = MsPerDay * TicksPerMillisecond;
// 1899-12-30 00:00
constexpr int64_t EpochTicks = 599'264'352'000'000'000;

// Steps that fall on whole units of the clock and the calendar, shortest first.
constexpr std::array<int64_t, 27> Ladder = {
    MsPerSecond,      2 * MsPerSecond,  5 * MsPerSecond, 10 * MsPerSecond, 15 * MsPerSecond,
    30 * MsPerSecond, MsPerMinute,      2 * MsPerMinute, 5 * MsPerMinute,  10 * MsPerMinute,
    15 * MsPerMinute, 30 * MsPerMinute, MsPerHour,       2 * MsPerHour,    3 * MsPerHour,
    6 * MsPerHour,    12 * MsPerHour,   MsPerDay,        2 * MsPerDay,     7 * MsPerDay,
    14 * MsPerDay,    30 * MsPerDay,    60 * MsPerDay,   91 * MsPerDay,    182 * MsPerDay,
    365 * MsPerDay,   730 * MsPerDay};

// Auto has no unit of its own, so it falls through to the shortest ladder step, one second.
int64_t SmallestStepOf(DateTimeIntervalType type) {
  switch (type) {
    case DateTimeIntervalType::Hours:
      return MsPerHour;
    case DateTimeIntervalType::Days:
      return MsPerDay;
    case DateTimeIntervalType::Auto:
      break;
  }
  return MsPerSecond;
}

// The first ladder step of at least the smallest one that keeps ticks no more than wanted.
int64_t ChooseStep(double rangeMs, double wanted, int64_t smallest) {
  // For a one-day range and 10 wanted ticks, two hours would give 12 intervals, so three hours,
  // with 8, is taken.
  for (const int64_t step : Ladder) {
    if (step >= smallest && rangeMs / static_cast<double>(step) <= wanted) return step;
  }
  // Past the two-year ladder end the step is counted in years of 365 days, rounded up to a whole
  // number of them.
  const double years = NiceStep(rangeMs / wanted / static_cast<double>(365 * MsPerDay));
  return static_cast<int64_t>(std::ceil(years)) * 365 * MsPerDay;
}

int64_t LimitMs(int64_t step, double rangeMs, double pixelLength, double minimumPixels) {
  return static_cast<int64_t>(
      LimitStep(static_cast<double>(step), rangeMs, pixelLength, minimumPixels));
}

std::vector<double> TicksOverMs(double minimum, double maximum, int64_t stepMs) {
  std::vector<double> ticks;
  const double step = static_cast<double>(stepMs);
  // Ticks are multiples of the step counted from day 0, not from the range's start: with a
  // six-hour step, a minimum of 1.1 gives ceil(4.4) = 5 and a first tick at 1.25. The 1e-9 keeps a
  // tick that rounding has pushed just past either end.
  const auto first = static_cast<int64_t>(std::ceil(minimum * MsPerDay / step - 1e-9));
  const auto last = static_cast<int64_t>(std::floor(maximum * MsPerDay / step + 1e-9));
  for (int64_t k = first; k <= last; ++k) {
    ticks.push_back(static_cast<double>(k * stepMs) / static_cast<double>(MsPerDay));
  }
  return ticks;
}

}  // namespace

DateTimeAxis::DateTimeAxis() { SetPosition(AxisPosition::Bottom); }

double DateTimeAxis::ToDouble(core::DateTime value) {
  // Whole days and the remainder are converted separately because a full tick count can exceed
  // what a double holds exactly. Both parts take the offset's sign, so 1899-12-28 18:00 becomes
  // -1.25.
  const int64_t offset = value.Ticks() - EpochTicks;
  return static_cast<double>(offset / TicksPerDay) +
         static_cast<double>(offset % TicksPerDay) / static_cast<double>(TicksPerDay);
}

core::DateTime DateTimeAxis::ToDateTime(double value) {
  constexpr double FirstDay = -693'593.0;  // 0001-01-01
  constexpr double LastDay = 2'958'466.0;  // 10000-01-01
  // The range check must come before llround, whose result is unspecified for values that do not
  // fit.
  if (!std::isfinite(value) || value < FirstDay || value >= LastDay) {
    throw core::ArgumentOutOfRangeError("value", "Not a date of years 1 to 9999.");
  }
  const auto ms = std::llround(value * static_cast<double>(MsPerDay));
  return core::DateTime(EpochTicks + ms * TicksPerMillisecond);
}

AxisTicks DateTimeAxis::Ticks(double pixelLength, double minimumSpacing) const {
  AxisTicks ticks;
  const double rangeMs = (ActualMaximum() - ActualMinimum()) * MsPerDay;
  if (!(pixelLength > 0.0) || !(rangeMs > 0.0)) return ticks;

  // At least one tick is wanted even on a very short axis; 600 pixels at a spacing of 80 give 7.
  const double wanted = std::max(1.0, std::floor(pixelLength / std::max(minimumSpacing, 1.0)));
  // An explicit MajorStep overrides the interval type. It is held to at least one millisecond, as
  // a step rounded to zero would later be a divisor.
  int64_t major = MajorStep() ? std::max<int64_t>(1, std::llround(*MajorStep() * MsPerDay))
                              : ChooseStep(rangeMs, wanted, SmallestStepOf(intervalType_));
  major = LimitMs(major, rangeMs, pixelLength, MinimumMajorPixels);

  // The minor step is taken from MinorStep, then from the minor interval type, then from the major
  // step: a 7-day major gets daily minors, a three-hour one gets 45 minutes.
  int64_t minor = 0;
  if (MinorStep()) {
    minor = std::max<int64_t>(1, std::llround(*MinorStep() * MsPerDay));
  } else if (minorIntervalType_ != DateTimeIntervalType::Auto) {
    minor = SmallestStepOf(minorIntervalType_);
  } else if (major > MsPerDay && major <= 31 * MsPerDay) {
    minor = MsPerDay;
  } else {
    minor = std::max<int64_t>(1, major / 4);
  }
  minor = LimitMs(minor, rangeMs, pixelLength, MinimumMinorPixels);

  ticks.Major = TicksOverMs(ActualMinimum(), ActualMaximum(), major);
  ticks.Minor = TicksOverMs(ActualMinimum(), ActualMaximum(), minor);
  for (const double value : ticks.Major) ticks.Labels.push_back({value, FormatLabel(value)});
  return ticks;
}

// Throws through ToDateTime when the value lies outside years 1 to 9999.
std::string DateTimeAxis::DefaultLabel(double value) const {
  return core::FormatDateTime(ToDateTime(value), "yyyy-MM-dd HH:mm", core::Culture::Invariant());
}

}  // namespace platform::plot
