#include "platform/json/JsonText.h"

#include <boost/json/serialize.hpp>
#include <cmath>

#include "platform/json/JsonError.h"
#include "platform/json/JsonStreamReader.h"

namespace platform::json {

// Through the stream reader: the library's own parser is off by a unit in the last place for
// some numbers.
boost::json::value ParseJson(std::string_view text) {
  return ReadJsonStream<boost::json::value>(text, JsonSettings{});
}

namespace {

// The library would write such a number as "Infinity" or "NaN", which no JSON reader takes.
void RequireFiniteNumbers(const boost::json::value& value) {
  if (const double* number = value.if_double(); number && !std::isfinite(*number)) {
    throw JsonError("A number that is not finite cannot be written as JSON.");
  }
  if (const boost::json::array* items = value.if_array()) {
    for (const boost::json::value& item : *items) RequireFiniteNumbers(item);
  } else if (const boost::json::object* members = value.if_object()) {
    for (const auto& member : *members) RequireFiniteNumbers(member.value());
  }
}

}  // namespace

std::string WriteJson(const boost::json::value& value) {
  RequireFiniteNumbers(value);
  return boost::json::serialize(value);
}

}  // namespace platform::json
