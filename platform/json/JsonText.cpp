#include "platform/json/JsonText.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cmath>

#include "platform/json/JsonError.h"

namespace platform::json {

boost::json::value ParseJson(std::string_view text) {
  boost::system::error_code error;
  boost::json::value value =
      boost::json::parse(boost::json::string_view(text.data(), text.size()), error);
  if (error) throw JsonError("Invalid JSON text: " + error.message());
  return value;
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
