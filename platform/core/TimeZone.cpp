/*
 * Turns instants and wall-clock times into UTC offsets for fixed zones, zones described by a POSIX
 * rule and the system's own zone. Ticks are UTC in UtcOffsetAt and local in UtcOffsetForLocal;
 * zones that change offset answer the second by probing the first through ResolveLocal.
 * PosixRuleParser reads a rule from left to right into a RuleZone, whose two ChangeRules are
 * worked out anew for the year in question. One process-wide atomic pointer holds the current
 * local zone, which starts as the system's and can be replaced while other threads read it.
 */
#include "platform/core/TimeZone.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"

namespace platform::core {
namespace {

// Works for every zone through its UtcOffsetAt alone: the offsets a day before and a day after
// bracket at most one change, and a candidate offset is right when it maps back onto itself.
TimeSpan ResolveLocal(const TimeZone& zone, int64_t localTicks) {
  const TimeSpan before = zone.UtcOffsetAt(localTicks - TimeSpan::TicksPerDay);
  const TimeSpan after = zone.UtcOffsetAt(localTicks + TimeSpan::TicksPerDay);
  if (before == after) return before;
  // With +1 changing to +2 at 01:00 UTC, local 02:30 does not exist: less two hours it is 00:30
  // UTC, still +1, so before is returned. When +2 goes back to +1 at 01:00 UTC, 02:30 occurs
  // twice, and 01:30 UTC confirms after, the later occurrence.
  return zone.UtcOffsetAt(localTicks - after.Ticks()) == after ? after : before;
}

std::string OffsetName(TimeSpan offset) {
  if (offset == TimeSpan::Zero()) return "UTC";
  const int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
  const int64_t magnitude = minutes < 0 ? -minutes : minutes;
  std::string name = minutes < 0 ? "UTC-" : "UTC+";
  const auto twoDigits = [&name](int64_t value) {
    name += static_cast<char>('0' + value / 10);
    name += static_cast<char>('0' + value % 10);
  };
  // CheckOffset keeps fixed offsets under a day, so the hours are at most 23 and fit two digits.
  twoDigits(magnitude / 60);
  name += ':';
  twoDigits(magnitude % 60);
  return name;
}

void CheckOffset(TimeSpan offset) {
  if (offset <= -TimeSpan::FromDays(1) || offset >= TimeSpan::FromDays(1)) {
    throw ArgumentOutOfRangeError("offset", "The offset must be less than a day.");
  }
}

class FixedZone final : public TimeZone {
 public:
  explicit FixedZone(TimeSpan offset) : offset_(offset) {}
  TimeSpan UtcOffsetAt(int64_t) const override { return offset_; }
  TimeSpan UtcOffsetForLocal(int64_t) const override { return offset_; }
  std::string Name() const override { return OffsetName(offset_); }

 private:
  TimeSpan offset_;
};

// The day a daylight-saving change happens on, in one of the three POSIX forms, and the local
// wall-clock time of the change on that day.
struct ChangeRule {
  enum class Form { JulianNoLeap, ZeroBasedDay, MonthWeekDay };
  Form form = Form::MonthWeekDay;
  int month = 0;
  int week = 0;
  int day = 0;
  int64_t timeTicks = 2 * TimeSpan::TicksPerHour;

  // Local ticks of the change in the given year.
  int64_t LocalTicksIn(int year) const {
    const int64_t januaryFirst = DateTime(year, 1, 1).Ticks();
    int64_t dayTicks = 0;
    switch (form) {
      case Form::JulianNoLeap: {
        // Counts 1-365 and never the leap day.
        const int dayOfYear = day - 1 + (DateTime::IsLeapYear(year) && day >= 60 ? 1 : 0);
        // dayOfYear counts from 0: day 60 gives 59 in a common year and 60 in a leap year, March 1
        // both times.
        dayTicks = januaryFirst + dayOfYear * TimeSpan::TicksPerDay;
        break;
      }
      case Form::ZeroBasedDay:
        // This form does count the leap day, so 59 is February 29 in a leap year and March 1
        // otherwise.
        dayTicks = januaryFirst + day * TimeSpan::TicksPerDay;
        break;
      case Form::MonthWeekDay: {
        const DateTime first(year, month, 1);
        const int firstWeekDay = static_cast<int>(first.WeekDay());
        // Weekdays count from Sunday as 0, and the + 7 keeps the remainder from going negative. In
        // a month that begins on a Friday (5), the second Sunday is 1 + 2 + 7 = 10.
        int dayOfMonth = 1 + (day - firstWeekDay + 7) % 7 + (week - 1) * 7;
        // Week 5 means the last such day of the month.
        while (dayOfMonth > DateTime::DaysInMonth(year, month)) dayOfMonth -= 7;
        dayTicks = first.Ticks() + (dayOfMonth - 1) * TimeSpan::TicksPerDay;
        break;
      }
    }
    // timeTicks may be negative or longer than a day, which moves the change to a neighbouring
    // day.
    return dayTicks + timeTicks;
  }
};

class RuleZone final : public TimeZone {
 public:
  RuleZone(std::string name, TimeSpan standard, std::optional<TimeSpan> daylight, ChangeRule start,
           ChangeRule end)
      : name_(std::move(name)),
        standard_(standard),
        daylight_(daylight),
        start_(start),
        end_(end) {}

  TimeSpan UtcOffsetAt(int64_t utcTicks) const override {
    if (!daylight_) return standard_;
    const int64_t utc = DateTime::ClampTicks(utcTicks);
    // The year is taken in standard local time, since the rules are stated for local years: around
    // New Year it can differ from the UTC year.
    const int year = DateTime(DateTime::ClampTicks(utc + standard_.Ticks())).Year();
    // The start is given in standard wall time, the end in daylight wall time.
    const int64_t startUtc = start_.LocalTicksIn(year) - standard_.Ticks();
    // Under CET-1CEST,M3.5.0,M10.5.0/3 both changes come at 01:00 UTC: 02:00 less one hour and
    // 03:00 less two.
    const int64_t endUtc = end_.LocalTicksIn(year) - daylight_->Ticks();
    // Where daylight time starts later in the year than it ends, as in the southern hemisphere, it
    // spans New Year, so the test becomes an or. The start instant is already daylight, the end
    // instant standard.
    const bool inDaylight =
        startUtc < endUtc ? utc >= startUtc && utc < endUtc : utc >= startUtc || utc < endUtc;
    return inDaylight ? *daylight_ : standard_;
  }

  TimeSpan UtcOffsetForLocal(int64_t localTicks) const override {
    return daylight_ ? ResolveLocal(*this, localTicks) : standard_;
  }

  std::string Name() const override { return name_; }

 private:
  std::string name_;
  TimeSpan standard_;
  std::optional<TimeSpan> daylight_;
  ChangeRule start_;
  ChangeRule end_;
};

class SystemZone final : public TimeZone {
 public:
  SystemZone() {
    // localtime_r need not read TZ by itself, so the zone is loaded here before the first
    // conversion.
    tzset();
    const char* tz = std::getenv("TZ");
    name_ = tz != nullptr && *tz != '\0' ? tz : "localtime";
  }

  TimeSpan UtcOffsetAt(int64_t utcTicks) const override {
    const int64_t sinceEpoch = DateTime::ClampTicks(utcTicks) - DateTime::UnixEpochTicks;
    // Floor division, so instants before 1970 fall into the right second.
    int64_t seconds = sinceEpoch / TimeSpan::TicksPerSecond;
    // One tick before the epoch divides to 0 with remainder -1, and so belongs to second -1.
    if (sinceEpoch % TimeSpan::TicksPerSecond < 0) --seconds;
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // A time the library cannot convert counts as UTC instead of failing.
    if (localtime_r(&time, &parts) == nullptr) return TimeSpan::Zero();
    return TimeSpan(static_cast<int64_t>(parts.tm_gmtoff) * TimeSpan::TicksPerSecond);
  }

  TimeSpan UtcOffsetForLocal(int64_t localTicks) const override {
    return ResolveLocal(*this, localTicks);
  }

  std::string Name() const override { return name_; }

 private:
  std::string name_;
};

// Reads "std offset [dst [offset] ,start[/time],end[/time]]".
class PosixRuleParser {
 public:
  explicit PosixRuleParser(std::string_view rule) : rule_(rule) {}

  std::shared_ptr<const TimeZone> Parse() {
    ZoneName();
    // POSIX counts offsets westward; ours count eastward.
    const TimeSpan standard = -Time(24);
    // Time(24) lets through up to 24:59:59, so the limit of a day is checked apart.
    CheckZoneOffset(standard);
    if (AtEnd()) {
      return std::make_shared<RuleZone>(std::string(rule_), standard, std::nullopt, ChangeRule{},
                                        ChangeRule{});
    }
    ZoneName();
    // One hour ahead of standard unless the rule states an offset of its own, which then replaces
    // this one and is not added to it.
    TimeSpan daylight = standard + TimeSpan::FromHours(1);
    if (!AtEnd() && Peek() != ',') daylight = -Time(24);
    CheckZoneOffset(daylight);
    if (AtEnd()) Fail("the daylight-saving rule is missing");
    Expect(',');
    const ChangeRule start = Change();
    Expect(',');
    const ChangeRule end = Change();
    if (!AtEnd()) Fail("unexpected text at the end");
    return std::make_shared<RuleZone>(std::string(rule_), standard, daylight, start, end);
  }

 private:
  bool AtEnd() const { return position_ >= rule_.size(); }
  char Peek() const { return AtEnd() ? '\0' : rule_[position_]; }

  [[noreturn]] void Fail(const std::string& why) const {
    throw FormatError("Invalid time-zone rule \"" + std::string(rule_) + "\": " + why + ".");
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "' expected");
    ++position_;
  }

  // The name is checked and skipped, not kept. In <+03> the brackets are not counted, so its
  // length is 3.
  void ZoneName() {
    size_t length = 0;
    if (Peek() == '<') {
      ++position_;
      while (!AtEnd() && Peek() != '>') {
        const char c = Peek();
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-') {
          Fail("invalid character in a zone name");
        }
        ++position_;
        ++length;
      }
      Expect('>');
    } else {
      while (std::isalpha(static_cast<unsigned char>(Peek()))) {
        ++position_;
        ++length;
      }
    }
    if (length < 3) Fail("a zone name needs at least three letters");
  }

  int Number(int max) {
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("a number expected");
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (Peek() - '0');
      // Checked after each digit, so value cannot overflow however many digits follow.
      if (value > max) Fail("a number out of range");
      ++position_;
    }
    return value;
  }

  // [+|-]hh[:mm[:ss]]
  TimeSpan Time(int maxHours) {
    const bool negative = Peek() == '-';
    if (Peek() == '+' || Peek() == '-') ++position_;
    int64_t ticks = Number(maxHours) * TimeSpan::TicksPerHour;
    if (Peek() == ':') {
      ++position_;
      ticks += Number(59) * TimeSpan::TicksPerMinute;
      if (Peek() == ':') {
        ++position_;
        ticks += Number(59) * TimeSpan::TicksPerSecond;
      }
    }
    // The sign covers the whole time: -1:30 is minus 90 minutes.
    return TimeSpan(negative ? -ticks : ticks);
  }

  void CheckZoneOffset(TimeSpan offset) const {
    if (offset <= -TimeSpan::FromDays(1) || offset >= TimeSpan::FromDays(1)) {
      Fail("an offset must be less than a day");
    }
  }

  ChangeRule Change() {
    ChangeRule change;
    if (Peek() == 'M') {
      ++position_;
      change.form = ChangeRule::Form::MonthWeekDay;
      change.month = Number(12);
      Expect('.');
      change.week = Number(5);
      Expect('.');
      change.day = Number(6);
      if (change.month < 1 || change.week < 1) Fail("month and week count from 1");
    } else if (Peek() == 'J') {
      ++position_;
      change.form = ChangeRule::Form::JulianNoLeap;
      change.day = Number(365);
      if (change.day < 1) Fail("a Julian day counts from 1");
    } else {
      change.form = ChangeRule::Form::ZeroBasedDay;
      change.day = Number(365);
    }
    if (Peek() == '/') {
      ++position_;
      // Times of change may run from -167 to 167 hours.
      change.timeTicks = Time(167).Ticks();
    }
    return change;
  }

  std::string_view rule_;
  size_t position_ = 0;
};

// Built on first use, which makes it ready even for static initialisers in other source files.
std::atomic<std::shared_ptr<const TimeZone>>& InstalledZone() {
  static std::atomic<std::shared_ptr<const TimeZone>> zone{TimeZone::System()};
  return zone;
}

}  // namespace

std::shared_ptr<const TimeZone> TimeZone::Utc() {
  static const std::shared_ptr<const TimeZone> utc = std::make_shared<FixedZone>(TimeSpan::Zero());
  return utc;
}

std::shared_ptr<const TimeZone> TimeZone::Fixed(TimeSpan offset) {
  CheckOffset(offset);
  return std::make_shared<FixedZone>(offset);
}

std::shared_ptr<const TimeZone> TimeZone::FromPosixRule(std::string_view rule) {
  return PosixRuleParser(rule).Parse();
}

std::shared_ptr<const TimeZone> TimeZone::System() {
  static const std::shared_ptr<const TimeZone> system = std::make_shared<SystemZone>();
  return system;
}

// The caller gets a share of its own, so the zone lives on after a replacement.
std::shared_ptr<const TimeZone> LocalTimeZone() { return InstalledZone().load(); }

void SetLocalTimeZone(std::shared_ptr<const TimeZone> zone) {
  // Null puts back the system zone, so LocalTimeZone never returns null.
  InstalledZone().store(zone ? std::move(zone) : TimeZone::System());
}

}  // namespace platform::core
