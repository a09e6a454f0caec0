#pragma once

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

// JSON numbers that fit 64 signed bits become integers, unsigned 64-bit ones beyond them keep
// their digits, others become doubles; object members keep their order.
PlatformValue FromJson(const boost::json::value& json);
// A number kept as its text becomes that text, unless it is an unsigned 64-bit integer, which the
// library's value can carry.
boost::json::value ToJson(const PlatformValue& value);

// The text parsed as JSON, or absent when it is not valid JSON.
// An integer that no signed 64-bit integer holds, and a number beyond the range of a double, keep
// their text (an UnboundedNumber); FromJson has only a rounded or infinite double for them.
std::optional<PlatformValue> ParseJson(std::string_view text);
// Compact JSON text, a number kept as its text as that text. JSON has no other infinite or NaN
// number: a value holding one is a core::FormatError.
std::string SerializeJson(const PlatformValue& value);

}  // namespace platform::ios
