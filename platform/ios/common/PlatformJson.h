#pragma once

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

// JSON numbers that fit 64 signed bits become integers, others doubles; object members keep
// their order.
PlatformValue FromJson(const boost::json::value& json);
// A number no double holds becomes the text it came as, which the library's value can carry.
boost::json::value ToJson(const PlatformValue& value);

// The text parsed as JSON, or absent when it is not valid JSON. A number beyond the range of a
// double keeps its text (an UnboundedNumber); FromJson has only the infinite double for it.
std::optional<PlatformValue> ParseJson(std::string_view text);
// Compact JSON text, a number no double holds as its text. JSON has no other infinite or NaN
// number: a value holding one is a core::FormatError.
std::string SerializeJson(const PlatformValue& value);

}  // namespace platform::ios
