#include "platform/ios/common/PlatformJson.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cmath>

#include "platform/core/Error.h"

namespace platform::ios {
namespace {

// The serializer would write such a number as "Infinity" or "NaN", which no JSON reader takes.
void RequireFinite(const boost::json::value& json) {
  if (const double* number = json.if_double(); number && !std::isfinite(*number)) {
    throw core::FormatError("A number that is not finite cannot be written as JSON.");
  }
  if (const boost::json::array* items = json.if_array()) {
    for (const boost::json::value& item : *items) RequireFinite(item);
  } else if (const boost::json::object* members = json.if_object()) {
    for (const auto& member : *members) RequireFinite(member.value());
  }
}

}  // namespace

PlatformValue FromJson(const boost::json::value& json) {
  switch (json.kind()) {
    case boost::json::kind::null:
      return nullptr;
    case boost::json::kind::bool_:
      return json.get_bool();
    case boost::json::kind::int64:
      return json.get_int64();
    case boost::json::kind::uint64: {
      const uint64_t value = json.get_uint64();
      if (value <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(value);
      return static_cast<double>(value);
    }
    case boost::json::kind::double_:
      return json.get_double();
    case boost::json::kind::string:
      return std::string(json.get_string());
    case boost::json::kind::array: {
      PlatformArray array;
      for (const boost::json::value& item : json.get_array()) array.push_back(FromJson(item));
      return array;
    }
    case boost::json::kind::object: {
      PlatformDictionary dictionary;
      for (const auto& member : json.get_object()) {
        dictionary.Set(std::string(member.key()), FromJson(member.value()));
      }
      return dictionary;
    }
  }
  return nullptr;
}

boost::json::value ToJson(const PlatformValue& value) {
  if (const PlatformDictionary* dictionary = value.AsDictionary()) {
    boost::json::object object;
    for (const auto& [key, entry] : *dictionary) object[key] = ToJson(entry);
    return object;
  }
  if (const PlatformArray* array = value.AsArray()) {
    boost::json::array items;
    for (const PlatformValue& item : *array) items.push_back(ToJson(item));
    return items;
  }
  if (const std::string* text = value.AsText()) return boost::json::string(*text);
  if (const std::optional<bool> flag = value.AsBool()) return *flag;
  if (value.Kind() == PlatformValueKind::Integer) return *value.LongLongValue();
  if (value.Kind() == PlatformValueKind::Double) return *value.AsDouble();
  return nullptr;
}

std::optional<PlatformValue> ParseJson(std::string_view text) {
  boost::system::error_code error;
  const boost::json::value json = boost::json::parse(text, error);
  if (error) return std::nullopt;
  return FromJson(json);
}

std::string SerializeJson(const PlatformValue& value) {
  const boost::json::value json = ToJson(value);
  RequireFinite(json);
  return boost::json::serialize(json);
}

}  // namespace platform::ios
