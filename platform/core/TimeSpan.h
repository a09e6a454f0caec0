#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform::core {

// A signed duration in ticks of 100 nanoseconds.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 600'000'000;
  static constexpr int64_t TicksPerHour = 36'000'000'000;
  static constexpr double HoursPerTick = 2.7777777777777777e-11;
  static constexpr int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  // Fractional values are kept to the tick; values beyond the range throw OverflowError.
  static TimeSpan FromDays(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMilliseconds(double value);

  constexpr int64_t Ticks() const { return ticks_; }
  // Whole components, truncated toward zero; Hours etc. are the remainder within the larger unit.
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
  }

  // These factors make 30 days exactly 30.0 and 24 hours exactly 24.0.
  double TotalDays() const { return static_cast<double>(ticks_) * 1.1574074074074074e-12; }
  double TotalHours() const { return static_cast<double>(ticks_) * HoursPerTick; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / 600000000.0; }
  double TotalSeconds() const { return static_cast<double>(ticks_) * 1e-7; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) * 1e-4; }

  // Sums and differences outside the range throw OverflowError.
  TimeSpan operator-() const;
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]"
  std::string ToString() const;

 private:
  int64_t ticks_ = 0;
};

}  // namespace platform::core
