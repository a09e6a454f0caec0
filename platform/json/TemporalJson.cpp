/*
 * Converts date-times, date-times with offset and time spans to JSON strings and back. Each token
 * reader only unwraps the string and passes it to its text reader, so both entries parse alike and
 * fail with the same errors at the given path. Both date readers go through ParseDate, which
 * returns clock ticks together with an offset that is always set; that is why they dereference the
 * offset unchecked. They differ in what they do with it: one subtracts it, the other keeps it.
 */
#include "platform/json/TemporalJson.h"

#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "platform/json/IsoDateText.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonMapping.h"
#include "platform/json/TimeSpanText.h"

namespace platform::json {
namespace {

// The view points into the token's own storage, so it must not outlive the token or a change to
// it.
std::string_view TextOf(const boost::json::value& token, const JsonPath& path,
                        std::string_view expected) {
  const auto* text = token.if_string();
  if (text == nullptr) ThrowMismatch(path, expected, token);
  return {text->data(), text->size()};
}

// The round-trip form is read here directly, as it is by far the most frequent; the other forms
// go through the free-form parse, whose result is universal.
IsoDateTime ParseDate(std::string_view text, const JsonPath& path) {
  auto parsed = ParseIsoDateTime(text);
  if (!parsed) {
    try {
      // These ticks are already universal, so they are paired with a default offset and count as
      // having a zone; the local-time step below is not reached.
      return IsoDateTime{core::ParseDateTime(text).Ticks(), core::TimeSpan()};
    } catch (const core::FormatError&) {
      throw JsonError("JSON string at " + path.ToString() + " is not a date and time: \"" +
                          std::string(text) + "\".",
                      std::current_exception());
    }
  }
  // Without a zone the clock reading is local time. The offset is asked for that reading, not for
  // the present moment, as it can change over the year.
  if (!parsed->Offset) {
    parsed->Offset = core::LocalTimeZone()->UtcOffsetForLocal(parsed->ClockTicks);
  }
  return *parsed;
}

// Call this from a catch block only: the exception being handled becomes the inner error.
[[noreturn]] void ThrowOutOfRange(const JsonPath& path) {
  throw JsonError("JSON date at " + path.ToString() + " lies outside years 1 to 9999.",
                  std::current_exception());
}

}  // namespace

boost::json::value WriteDateTime(core::DateTime value) {
  // Only the Local kind is converted; a value of another kind is taken as universal as it stands.
  const core::DateTime universal =
      value.Kind() == core::DateTimeKind::Local ? value.ToUniversalTime() : value;
  const core::DateTime local = value.ToLocalTime();
  // The offset is the difference of the two clocks: 14:05 local and 12:05 universal give +02:00.
  return boost::json::value(
      FormatIsoDateTime(local.Ticks(), core::TimeSpan(local.Ticks() - universal.Ticks())));
}

core::DateTime ReadDateTime(const boost::json::value& token, const JsonPath& path) {
  return ReadDateTimeText(TextOf(token, path, "a date and time"), path);
}

core::DateTime ReadDateTimeText(std::string_view text, const JsonPath& path) {
  const IsoDateTime parsed = ParseDate(text, path);
  try {
    // 14:05 at +02:00 becomes 12:05 universal. The subtraction can leave the valid range although
    // the written date lies in it, as for midnight of the first day of year 1 at +02:00.
    return core::DateTime(parsed.ClockTicks - parsed.Offset->Ticks(), core::DateTimeKind::Utc);
  } catch (const core::ArgumentOutOfRangeError&) {
    ThrowOutOfRange(path);
  }
}

boost::json::value WriteDateTimeOffset(const core::DateTimeOffset& value) {
  return boost::json::value(FormatIsoDateTime(value.Ticks(), value.Offset()));
}

core::DateTimeOffset ReadDateTimeOffset(const boost::json::value& token, const JsonPath& path) {
  return ReadDateTimeOffsetText(TextOf(token, path, "a date and time"), path);
}

core::DateTimeOffset ReadDateTimeOffsetText(std::string_view text, const JsonPath& path) {
  const IsoDateTime parsed = ParseDate(text, path);
  try {
    // The clock ticks go in as read, with the offset beside them rather than subtracted.
    return core::DateTimeOffset(core::DateTime(parsed.ClockTicks), *parsed.Offset);
  } catch (const core::ArgumentError&) {
    ThrowOutOfRange(path);
  }
}

boost::json::value WriteTimeSpan(core::TimeSpan value) {
  return boost::json::value(value.ToString());
}

core::TimeSpan ReadTimeSpan(const boost::json::value& token, const JsonPath& path) {
  return ReadTimeSpanText(TextOf(token, path, "a time span"), path);
}

core::TimeSpan ReadTimeSpanText(std::string_view text, const JsonPath& path) {
  const auto span = ParseTimeSpan(text);
  // The parser reports failure by an empty result, so this error carries no inner one.
  if (!span) {
    throw JsonError("JSON string at " + path.ToString() + " is not a time span: \"" +
                    std::string(text) + "\".");
  }
  return *span;
}

}  // namespace platform::json
