#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>

namespace platform::json {

// Parses UTF-8 JSON text; objects keep their member order and, for a repeated member name, the
// last value, and a number that is no 64-bit integer is the double nearest its text. Invalid text
// throws JsonError.
boost::json::value ParseJson(std::string_view text);

// Compact JSON text; doubles in their shortest form that reads back to the same value. JSON has no
// infinite or NaN number: a value holding one is a JsonError.
std::string WriteJson(const boost::json::value& value);

}  // namespace platform::json
