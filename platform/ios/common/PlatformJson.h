#pragma once

#include <boost/json/value.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

// The most levels of objects and arrays a JSON text may nest, the outermost counted.
inline constexpr std::size_t JsonDepthLimit = 32;

// JSON numbers that fit 64 signed bits become integers, unsigned 64-bit ones beyond them keep
// their digits, others become doubles; object members keep their order.
PlatformValue FromJson(const boost::json::value& json);
// A number kept as its text becomes that text, unless it is an unsigned 64-bit integer, which the
// library's value can carry.
boost::json::value ToJson(const PlatformValue& value);

// The text parsed as JSON, or absent when it is not valid JSON or nests deeper than depthLimit.
// An integer that no signed 64-bit integer holds, and any other number that no double holds and
// writes as exactly, keep their text (an UnboundedNumber); FromJson has only a rounded or infinite
// double for them.
std::optional<PlatformValue> ParseJson(std::string_view text,
                                       std::size_t depthLimit = JsonDepthLimit);
// The text as a JSON object. Throws core::ArgumentError, its message led by what, when the text
// nests deeper than JsonDepthLimit (saying so, and the limit) or is not a JSON object.
PlatformDictionary ParseJsonObject(std::string_view text, std::string_view what);
// Compact JSON text, a number kept as its text as that text. JSON has no other infinite or NaN
// number: a value holding one is a core::FormatError.
std::string SerializeJson(const PlatformValue& value);

// The levels of objects and arrays the value's JSON text nests: 0 for a scalar.
std::size_t NestingDepth(const PlatformValue& value);

}  // namespace platform::ios
