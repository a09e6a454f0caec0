#pragma once

#include <boost/json/value.hpp>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/JsonPath.h"

namespace platform::json {

// Date-times travel as local time with the offset in force, "2024-03-31T14:05:00.1234567+02:00",
// so they keep their instant and every tick. Reading takes any form the invariant free-form parse
// knows; a text without zone is local time; the result is universal.
boost::json::value WriteDateTime(core::DateTime value);
core::DateTime ReadDateTime(const boost::json::value& token, const JsonPath& path);

// The same text form with the value's own offset, which reading keeps; forms without offset
// are local time.
boost::json::value WriteDateTimeOffset(const core::DateTimeOffset& value);
core::DateTimeOffset ReadDateTimeOffset(const boost::json::value& token, const JsonPath& path);

// The default text form "[-][d.]hh:mm:ss[.fffffff]".
boost::json::value WriteTimeSpan(core::TimeSpan value);
core::TimeSpan ReadTimeSpan(const boost::json::value& token, const JsonPath& path);

// The same reads on the text of a string token.
core::DateTime ReadDateTimeText(std::string_view text, const JsonPath& path);
core::DateTimeOffset ReadDateTimeOffsetText(std::string_view text, const JsonPath& path);
core::TimeSpan ReadTimeSpanText(std::string_view text, const JsonPath& path);

}  // namespace platform::json
