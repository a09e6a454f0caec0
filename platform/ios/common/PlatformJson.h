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
boost::json::value ToJson(const PlatformValue& value);

// The text parsed as JSON, or absent when it is not valid JSON.
std::optional<PlatformValue> ParseJson(std::string_view text);
// JSON has no infinite or NaN number: a value holding one is a core::FormatError.
std::string SerializeJson(const PlatformValue& value);

}  // namespace platform::ios
