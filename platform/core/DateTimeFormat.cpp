/*
 * Turns date-times into text and back with one shared pattern grammar. Tokens walks a pattern and
 * hands letter runs and literals to callbacks: those of FormatCustom append text, those of
 * ParseExact consume it through a Reader. Formatting wraps the value in a Subject first, so
 * date-times with and without their own offset take the same path. Both parsers collect raw
 * numbers in Fields, and ClockTicks checks them together once reading has ended; only then is an
 * offset subtracted or a kind set. Unreadable text travels as an empty optional, which
 * ParseDateTime turns into FormatError, while a malformed pattern throws directly.
 */
#include "platform/core/DateTimeFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Error.h"
#include "platform/core/Text.h"
#include "platform/core/TimeZone.h"

namespace platform::core {
namespace {

constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;

// Being noreturn, this can end a switch branch or a lambda that otherwise has to return a value,
// as in the default case of StandardPattern.
[[noreturn]] void BadPattern() { throw FormatError("Input string was not in a correct format."); }

[[noreturn]] void NotADate(std::string_view text) {
  throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

// The width is a minimum: 7 at width 2 gives "07", while 2024 at width 3 stays "2024". Values must
// not be negative, since the zeros go in front of everything, a sign included.
std::string Padded(int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::size_t RunLength(std::string_view pattern, std::size_t i) {
  std::size_t n = 1;
  while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
  return n;
}

// The one-letter standard patterns, or nothing for a custom pattern.
std::optional<std::string> StandardPattern(std::string_view pattern, const Culture& culture) {
  // Length alone decides, so "d" is a standard pattern while "%d" is a custom one that prints just
  // the day number. An empty pattern also yields nothing here and is left to the caller.
  if (pattern.size() != 1) return std::nullopt;
  switch (pattern[0]) {
    case 'd':
      return culture.ShortDatePattern();
    case 'D':
      return culture.LongDatePattern();
    case 't':
      return culture.ShortTimePattern();
    case 'T':
      return culture.LongTimePattern();
    case 'f':
      return culture.LongDatePattern() + " " + culture.ShortTimePattern();
    case 'F':
      return culture.LongDatePattern() + " " + culture.LongTimePattern();
    case 'g':
      return culture.ShortDatePattern() + " " + culture.ShortTimePattern();
    case 'G':
      return culture.GeneralDateTimePattern();
    case 's':
      // The quotes keep ':' from being replaced by the culture's time separator, so this text is
      // the same under every culture.
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'u':
      // The quoted Z is plain literal text. Formatting does not convert the clock to universal
      // time for it, and ParseExact matches it without setting the utc flag.
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    default:
      BadPattern();
  }
}

std::string OffsetText(TimeSpan offset, std::size_t letters) {
  // The sign is taken from the whole minute count, not from the hours, so an offset of -30 minutes
  // gives "-00:30" with three letters although its hour part is zero.
  const int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
  const int64_t magnitude = std::llabs(minutes);
  std::string text = minutes < 0 ? "-" : "+";
  if (letters == 1) return text + std::to_string(magnitude / 60);
  text += Padded(magnitude / 60, 2);
  if (letters >= 3) text += ":" + Padded(magnitude % 60, 2);
  return text;
}

// What FormatCustom prints from: the clock reading as it stands, plus an offset if the value
// carries one. An offset that is present wins over the clock's kind for both z and K.
struct Subject {
  DateTime clock;
  std::optional<TimeSpan> offset;  // of a date-time with offset

  TimeSpan ZoneOffset() const {
    if (offset) return *offset;
    if (clock.Kind() == DateTimeKind::Utc) return TimeSpan::Zero();
    // Local and Unspecified clocks both end up here, so z prints the local zone's offset in force
    // at that clock reading, which may differ between dates.
    return LocalTimeZone()->UtcOffsetForLocal(clock.Ticks());
  }
};

// Visits a custom pattern: `letter` gets each pattern letter with its run length, `literal` the
// literal text.
template <class Letter, class Literal>
void Tokens(std::string_view pattern, Letter&& letter, Literal&& literal) {
  // Each branch moves i past what it consumed, so the loop ends for every pattern. Quotes and
  // backslashes are handled before the callbacks see them, and a malformed one throws even when
  // the callbacks no longer act.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    switch (c) {
      case '\'':
      case '"': {
        // Only the same quote character closes the literal, so the other kind may appear inside
        // it, and a backslash in between is ordinary text.
        const auto close = pattern.find(c, i + 1);
        if (close == std::string_view::npos) BadPattern();
        literal(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        break;
      }
      case '\\':
        if (i + 1 >= pattern.size()) BadPattern();
        literal(pattern.substr(i + 1, 1));
        i += 2;
        break;
      case '%':
        if (i + 1 >= pattern.size() || pattern[i + 1] == '%') BadPattern();
        // The run length is forced to 1 and only one letter is consumed. "%dd" is therefore two
        // separate d tokens: the 5th prints as "55", not "05".
        if (!letter(pattern[i + 1], std::size_t{1})) literal(pattern.substr(i + 1, 1));
        i += 2;
        break;
      default: {
        const std::size_t n = RunLength(pattern, i);
        // The callback returns whether it knows the letter. If not, a single character is copied
        // and scanning resumes at the next one, so an unknown run such as "--" becomes two
        // literals.
        if (letter(c, n)) {
          i += n;
        } else {
          literal(pattern.substr(i, 1));
          ++i;
        }
      }
    }
  }
}

std::string FormatCustom(const Subject& subject, std::string_view pattern, const Culture& culture) {
  const DateTime& t = subject.clock;
  std::string out;
  Tokens(
      pattern,
      [&](char c, std::size_t n) {
        switch (c) {
          case 'y':
            // One or two letters show the year within its century: 2005 is "5" under y and "05"
            // under yy. Longer runs print the full year, padded to the run length.
            out += n <= 2 ? Padded(t.Year() % 100, n) : Padded(t.Year(), n);
            return true;
          case 'M':
            out += n <= 2   ? Padded(t.Month(), n)
                   : n == 3 ? culture.AbbreviatedMonthName(t.Month())
                            : culture.MonthName(t.Month());
            return true;
          case 'd':
            out += n <= 2   ? Padded(t.Day(), n)
                   : n == 3 ? culture.AbbreviatedDayName(static_cast<int>(t.WeekDay()))
                            : culture.DayName(static_cast<int>(t.WeekDay()));
            return true;
          case 'H':
            out += Padded(t.Hour(), std::min<std::size_t>(n, 2));
            return true;
          case 'h':
            // Maps the 24-hour clock to 1-12: hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
            out += Padded(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, std::min<std::size_t>(n, 2));
            return true;
          case 'm':
            out += Padded(t.Minute(), std::min<std::size_t>(n, 2));
            return true;
          case 's':
            out += Padded(t.Second(), std::min<std::size_t>(n, 2));
            return true;
          case 'f':
          case 'F': {
            if (n > 7) BadPattern();
            // The ticks within the second are padded to seven digits before cutting, so leading
            // zeros survive and extra digits are truncated, not rounded: 567,899 ticks are
            // "0567899", and fff prints "056".
            std::string digits = Padded(t.Ticks() % TicksPerSecond, 7).substr(0, n);
            if (c == 'F') {
              while (!digits.empty() && digits.back() == '0') digits.pop_back();
              // An empty fraction takes its point with it.
              if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += digits;
            return true;
          }
          case 't': {
            const std::string& designator =
                t.Hour() < 12 ? culture.AmDesignator() : culture.PmDesignator();
            out += n == 1 ? designator.substr(0, designator.empty() ? 0 : 1) : designator;
            return true;
          }
          case 'g':
            out += "A.D.";
            return true;
          case 'z':
            out += OffsetText(subject.ZoneOffset(), n);
            return true;
          case 'K':
            for (std::size_t k = 0; k < n; ++k) {
              // Unlike z, K prints nothing for an Unspecified clock without its own offset, so the
              // text does not claim a zone that the value does not have.
              if (subject.offset || t.Kind() == DateTimeKind::Local) {
                out += OffsetText(subject.ZoneOffset(), 3);
              } else if (t.Kind() == DateTimeKind::Utc) {
                out += 'Z';
              }
            }
            return true;
          case ':':
            for (std::size_t k = 0; k < n; ++k) out += culture.TimeSeparator();
            return true;
          case '/':
            for (std::size_t k = 0; k < n; ++k) out += culture.DateSeparator();
            return true;
          default:
            return false;
        }
      },
      [&](std::string_view text) { out += text; });
  return out;
}

std::string FormatSubject(const Subject& subject, std::string_view pattern,
                          const Culture& culture) {
  // The culture's general pattern goes straight to FormatCustom, without passing through the
  // one-letter lookup.
  if (pattern.empty()) return FormatCustom(subject, culture.GeneralDateTimePattern(), culture);
  // The expanded pattern is owned by this optional, and FormatCustom only views it, so the call
  // has to stay inside the scope of the if.
  if (const auto standard = StandardPattern(pattern, culture)) {
    return FormatCustom(subject, *standard, culture);
  }
  return FormatCustom(subject, pattern, culture);
}

// Reads the parts of a text one after another; every reader leaves the position unchanged when
// it fails.
class Reader {
 public:
  // Only a view and a position are held, so the text must outlive the reader. Copying one is
  // cheap, and the parsers use copies to look ahead, assigning the copy back once the attempt
  // succeeds.
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  // The end of the text reads as a null character, so callers can compare the next character
  // without testing for the end first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  std::string_view Rest() const { return text_.substr(pos_); }
  // Does no bounds check: n must not exceed what Rest still holds, which callers ensure by
  // matching that many characters first.
  void Skip(std::size_t n) { pos_ += n; }

  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  bool Take(std::string_view literal) {
    if (!Rest().starts_with(literal)) return false;
    pos_ += literal.size();
    return true;
  }

  // Between min and max digits; `count` gets how many were read.
  bool Number(std::size_t min, std::size_t max, int64_t& value, std::size_t* count = nullptr) {
    std::size_t n = 0;
    int64_t result = 0;
    // Reads greedily up to max: with a maximum of 2, "112" gives 11 and leaves "2" for the next
    // field. Neither value nor count is written on failure, and a min of 0 succeeds on no digits
    // with the value 0.
    while (n < max && pos_ + n < text_.size() && IsAsciiDigit(text_[pos_ + n])) {
      result = result * 10 + (text_[pos_ + n] - '0');
      ++n;
    }
    if (n < min) return false;
    pos_ += n;
    value = result;
    if (count != nullptr) *count = n;
    return true;
  }

  void SkipSpaces() {
    while (!AtEnd() && (Peek() == ' ' || (Peek() >= '\t' && Peek() <= '\r'))) ++pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Takes the longest of the given names (ASCII case ignored); their index, or -1.
template <class Names>
int TakeName(Reader& reader, const Names& names) {
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    // Empty names are skipped because they would match anywhere. Requiring a strictly longer name
    // lets a full name beat its own prefix, and among equal matches the lowest index wins.
    if (!name.empty() && name.size() > bestLength && reader.Rest().size() >= name.size() &&
        EqualsAsciiIgnoreCase(reader.Rest().substr(0, name.size()), name)) {
      best = static_cast<int>(k);
      bestLength = name.size();
    }
  }
  if (best >= 0) reader.Skip(bestLength);
  return best;
}

// "+hh:mm", "+hhmm" or "+hh"; with `colonRequired`, only "+hh:mm".
bool TakeOffset(Reader& reader, std::optional<TimeSpan>& offset, std::size_t letters) {
  // The letters count selects the form: 0 is free form, 1 takes one or two hour digits, 2 takes
  // exactly two, and 3 or more also demand a colon and minutes. The sign is always required. After
  // a failure the reader may already have moved, so callers give up instead of trying another
  // form.
  const char sign = reader.Peek();
  if (sign != '+' && sign != '-') return false;
  reader.Skip(1);
  int64_t hours = 0;
  int64_t minutes = 0;
  if (letters == 0) {  // free form
    if (!reader.Number(2, 2, hours)) return false;
    if (reader.Take(':')) {
      if (!reader.Number(2, 2, minutes)) return false;
    } else {
      // The result is ignored on purpose: "+0530" yields 30 minutes here, while "+05" has no more
      // digits and keeps minutes at 0. After a colon, by contrast, the minutes are mandatory.
      reader.Number(2, 2, minutes);
    }
  } else if (letters == 1) {
    if (!reader.Number(1, 2, hours)) return false;
  } else {
    if (!reader.Number(2, 2, hours)) return false;
    if (letters >= 3 && (!reader.Take(':') || !reader.Number(2, 2, minutes))) return false;
  }
  if (hours > 14 || minutes > 59) return false;
  const int64_t ticks = (hours * 60 + minutes) * TimeSpan::TicksPerMinute;
  // The sign applies to hours and minutes together: "-03:30" is 210 minutes, negated as a whole.
  offset = TimeSpan(sign == '-' ? -ticks : ticks);
  return true;
}

// Collects what was read before any of it is checked as a date. The defaults fill parts that a
// pattern leaves out, so "yyyy" reading "2024" means 1 January 2024 at midnight. The fraction is
// already in ticks, and an empty pm means that the hour is on the 24-hour clock.
struct Fields {
  int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
  std::optional<bool> pm;
  std::optional<int> weekDay;
  std::optional<TimeSpan> offset;
  bool utc = false;
  bool hasDate = false;
};

// The clock ticks of the fields, or nothing when they name no calendar date.
std::optional<int64_t> ClockTicks(const Fields& f) {
  int64_t hour = f.hour;
  if (f.pm) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // Taking the hour modulo 12 first handles both twelves: 12 AM becomes 0, 12 PM becomes 12 and
    // 9 PM becomes 21. Hours 0 and 13 with a designator were rejected above.
    hour = hour % 12 + (*f.pm ? 12 : 0);
  }
  // The order matters: year and month are known to be in range before DaysInMonth is asked about
  // them. Checking everything here also means that bad input gives an empty result instead of an
  // exception from the DateTime constructor.
  if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
      f.day > DateTime::DaysInMonth(static_cast<int>(f.year), static_cast<int>(f.month)) ||
      hour > 23 || f.minute > 59 || f.second > 59) {
    return std::nullopt;
  }
  const DateTime date(static_cast<int>(f.year), static_cast<int>(f.month), static_cast<int>(f.day),
                      static_cast<int>(hour), static_cast<int>(f.minute),
                      static_cast<int>(f.second));
  // A day name in the text is a cross-check, never a source for the date: a name that disagrees
  // with the calendar rejects the whole text.
  if (f.weekDay && static_cast<int>(date.WeekDay()) != *f.weekDay) return std::nullopt;
  // The fraction is below one second, so adding it cannot carry into another second or pass the
  // last representable tick.
  return date.Ticks() + f.fraction;
}

// Fraction digits as ticks, the eighth digit on dropped.
int64_t FractionTicks(int64_t digits, std::size_t count) {
  // Scales by the number of digits read, because "5" and "05" have different values: "5" becomes
  // 5,000,000 ticks, "05" becomes 500,000, and "123456789" is cut to 1,234,567.
  while (count > 7) {
    digits /= 10;
    --count;
  }
  while (count < 7) {
    digits *= 10;
    ++count;
  }
  return digits;
}

bool TakeFraction(Reader& reader, std::size_t min, std::size_t max, int64_t& ticks) {
  int64_t digits = 0;
  std::size_t count = 0;
  if (!reader.Number(min, max, digits, &count)) return false;
  ticks = FractionTicks(digits, count);
  return true;
}

bool TakeTime(Reader& reader, Fields& f) {
  if (!reader.Number(1, 2, f.hour) || !reader.Take(':') || !reader.Number(2, 2, f.minute)) {
    return false;
  }
  if (reader.Take(':')) {
    if (!reader.Number(2, 2, f.second)) return false;
    // Eighteen digits is the longest run that is certain to fit in an int64_t while Number
    // accumulates it. A fraction is accepted only after seconds.
    if (reader.Take('.') && !TakeFraction(reader, 1, 18, f.fraction)) return false;
  }
  // The spaces are skipped on a copy, which replaces the reader only if a designator follows. In
  // "10:30 +02:00" the reader thus stays right after the minutes, and the caller handles the rest.
  Reader ahead = reader;
  ahead.SkipSpaces();
  if (EqualsAsciiIgnoreCase(ahead.Rest().substr(0, 2), "AM") ||
      EqualsAsciiIgnoreCase(ahead.Rest().substr(0, 2), "PM")) {
    f.pm = EqualsAsciiIgnoreCase(ahead.Rest().substr(0, 2), "PM");
    ahead.Skip(2);
    reader = ahead;
  }
  return true;
}

bool TakeDate(Reader& reader, Fields& f) {
  // The year-first form is tried on a copy. If it breaks off midway it may already have written
  // some fields, but the month/day/year form then starts from the original position and sets all
  // three again before it can succeed.
  Reader iso = reader;
  if (iso.Number(4, 4, f.year) && iso.Take('-') && iso.Number(1, 2, f.month) && iso.Take('-') &&
      iso.Number(1, 2, f.day)) {
    reader = iso;
    return true;
  }
  return reader.Number(1, 2, f.month) && reader.Take('/') && reader.Number(1, 2, f.day) &&
         reader.Take('/') && reader.Number(4, 4, f.year);
}

std::optional<DateTime> FreeForm(std::string_view text) {
  Reader reader(text);
  Fields f;
  reader.SkipSpaces();
  if (!TakeDate(reader, f)) return std::nullopt;
  // After a T a time is mandatory. Otherwise a time is read only if a digit follows the optional
  // spaces, so a date alone, or a date followed directly by a zone, is accepted with midnight as
  // its time.
  if (reader.Take('T')) {
    if (!TakeTime(reader, f)) return std::nullopt;
  } else {
    Reader ahead = reader;
    ahead.SkipSpaces();
    if (IsAsciiDigit(ahead.Peek())) {
      if (!TakeTime(ahead, f)) return std::nullopt;
      reader = ahead;
    }
  }
  reader.SkipSpaces();
  if (reader.Take('Z') || reader.Take('z')) {
    f.utc = true;
  } else if ((reader.Peek() == '+' || reader.Peek() == '-') && !TakeOffset(reader, f.offset, 0)) {
    return std::nullopt;
  }
  reader.SkipSpaces();
  if (!reader.AtEnd()) return std::nullopt;
  const auto ticks = ClockTicks(f);
  if (!ticks) return std::nullopt;
  try {
    if (f.utc) return DateTime(*ticks, DateTimeKind::Utc);
    // Universal time is the clock minus its offset: 10:30 at +02:00 is 08:30. Near the ends of the
    // calendar this can leave the range, as with 0001-01-01 00:00 at +02:00; the constructor then
    // throws, and the catch below reports the text as unreadable.
    if (f.offset) return DateTime(*ticks - f.offset->Ticks(), DateTimeKind::Utc);
    return DateTime(*ticks, DateTimeKind::Local).ToUniversalTime();
  } catch (const ArgumentOutOfRangeError&) {
    return std::nullopt;
  }
}

// The window runs from 1950 to 2049: 49 gives 2049 and 50 gives 1950.
int64_t TwoDigitYear(int64_t yy) { return yy <= 49 ? 2000 + yy : 1900 + yy; }

}  // namespace

std::string FormatDateTime(const DateTime& value, std::string_view pattern,
                           const Culture& culture) {
  return FormatSubject(Subject{value, std::nullopt}, pattern, culture);
}

std::string FormatDateTime(const DateTimeOffset& value, std::string_view pattern,
                           const Culture& culture) {
  // Passing the offset along makes z and K print it, whatever kind the clock part has.
  return FormatSubject(Subject{value.DateTime(), value.Offset()}, pattern, culture);
}

DateTime ParseDateTime(std::string_view text) {
  const auto result = FreeForm(text);
  if (!result) NotADate(text);
  return *result;
}

std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                   const Culture& culture) {
  const auto standard = StandardPattern(pattern, culture);
  // From here on pattern views the string held by standard, so that optional has to live until
  // Tokens has finished.
  if (standard) pattern = *standard;
  Reader reader(text);
  Fields f;
  bool ok = true;
  Tokens(
      pattern,
      [&](char c, std::size_t n) {
        // After the first mismatch the remaining letters are accepted without reading, so the
        // failure sticks while Tokens finishes its walk. An unclosed quote further on still throws
        // FormatError instead of giving an empty result.
        if (!ok) return true;
        switch (c) {
          case 'y':
            f.hasDate = true;
            if (n == 2) {
              ok = reader.Number(2, 2, f.year);
              f.year = TwoDigitYear(f.year);
            } else {
              // Four letters take exactly four digits and a single y takes one to four. No century
              // is added here, so "24" read under y is the year 24.
              ok = reader.Number(n, std::max<std::size_t>(n, 4), f.year);
            }
            return true;
          case 'M':
            f.hasDate = true;
            if (n <= 2) {
              ok = reader.Number(n, 2, f.month);
            } else {
              std::array<std::string, 12> names;
              for (int k = 0; k < 12; ++k) {
                names[static_cast<std::size_t>(k)] =
                    n == 3 ? culture.AbbreviatedMonthName(k + 1) : culture.MonthName(k + 1);
              }
              const int found = TakeName(reader, names);
              ok = found >= 0;
              // When no name matches this stores 0, which is never used because ok is already
              // false.
              f.month = found + 1;
            }
            return true;
          case 'd':
            if (n <= 2) {
              f.hasDate = true;
              ok = reader.Number(n, 2, f.day);
            } else {
              std::array<std::string, 7> names;
              for (int k = 0; k < 7; ++k) {
                names[static_cast<std::size_t>(k)] =
                    n == 3 ? culture.AbbreviatedDayName(k) : culture.DayName(k);
              }
              const int found = TakeName(reader, names);
              ok = found >= 0;
              // A day name does not set hasDate. A pattern with a day name but no other date
              // letters therefore takes today's date, and ClockTicks then requires the name to
              // match today.
              f.weekDay = found;
            }
            return true;
          case 'H':
          case 'h':
            // H and h read the same way; only a designator read by t makes ClockTicks treat the
            // hour as one of 12. One letter takes one or two digits, and longer runs take exactly
            // two.
            ok = reader.Number(std::min<std::size_t>(n, 2), 2, f.hour);
            return true;
          case 'm':
            ok = reader.Number(std::min<std::size_t>(n, 2), 2, f.minute);
            return true;
          case 's':
            ok = reader.Number(std::min<std::size_t>(n, 2), 2, f.second);
            return true;
          case 'f':
          case 'S':
            if (n > 7) BadPattern();
            ok = TakeFraction(reader, n, n, f.fraction);
            return true;
          case 'F':
            if (n > 7) BadPattern();
            // With a minimum of 0, text without any digits at this place is accepted as a zero
            // fraction, and up to n digits are read otherwise.
            if (!TakeFraction(reader, 0, n, f.fraction)) f.fraction = 0;
            return true;
          case 't': {
            const std::array<std::string, 2> names =
                n == 1 ? std::array<std::string, 2>{culture.AmDesignator().substr(0, 1),
                                                    culture.PmDesignator().substr(0, 1)}
                       : std::array<std::string, 2>{culture.AmDesignator(), culture.PmDesignator()};
            const int found = TakeName(reader, names);
            ok = found >= 0;
            f.pm = found == 1;
            return true;
          }
          case 'g':
            ok = reader.Take("A.D.");
            return true;
          case 'z':
            ok = TakeOffset(reader, f.offset, n);
            return true;
          case 'K':
            // K is optional in the text: with neither Z nor a sign next, nothing is consumed and
            // the result stays Unspecified. A sign commits to the full form with colon and
            // minutes.
            if (reader.Take('Z')) {
              f.utc = true;
            } else if (reader.Peek() == '+' || reader.Peek() == '-') {
              ok = TakeOffset(reader, f.offset, 3);
            }
            return true;
          case ':':
            for (std::size_t k = 0; k < n && ok; ++k) ok = reader.Take(culture.TimeSeparator());
            return true;
          case '/':
            for (std::size_t k = 0; k < n && ok; ++k) ok = reader.Take(culture.DateSeparator());
            return true;
          default:
            return false;
        }
      },
      [&](std::string_view literal) {
        if (ok) ok = reader.Take(literal);
      });
  // Unread text after the last token is a mismatch too, so trailing spaces are rejected unless the
  // pattern contains them.
  if (!ok || !reader.AtEnd()) return std::nullopt;
  if (!f.hasDate) {
    const DateTime today = DateTime::Today();
    f.year = today.Year();
    f.month = today.Month();
    f.day = today.Day();
  }
  const auto ticks = ClockTicks(f);
  if (!ticks) return std::nullopt;
  try {
    // An offset takes precedence over the utc flag. Text without a zone is not converted here,
    // unlike in FreeForm, and keeps its clock reading with kind Unspecified.
    if (f.offset) return DateTime(*ticks - f.offset->Ticks(), DateTimeKind::Utc);
    return DateTime(*ticks, f.utc ? DateTimeKind::Utc : DateTimeKind::Unspecified);
  } catch (const ArgumentOutOfRangeError&) {
    return std::nullopt;
  }
}

}  // namespace platform::core
