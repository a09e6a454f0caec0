#pragma once

#include <boost/json/value.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/JsonMapping.h"
#include "platform/json/JsonSettings.h"
#include "platform/json/JsonStreamReader.h"
#include "platform/json/JsonText.h"

namespace platform::json {

// Typed reading and writing of JSON.
//
// Values map as follows: integers as digits, doubles in their shortest exact form, bool, text as
// string, optional as null when absent, list as array, text-keyed map as object, described records
// as objects (members by the naming policy, unknown members ignored, missing members keep the
// record's default), described enumerations as member name (digits for values without a member),
// date-times and time spans as text. Null for a value that is not optional is an error, and so is
// a number outside the member's range; 64-bit integers stay exact.
class JsonSerializer {
 public:
  explicit JsonSerializer(JsonSettings settings = {}) : settings_(std::move(settings)) {}

  // The one serializer that stored values, request bodies and replies go through.
  static std::shared_ptr<const JsonSerializer> Default();
  // Replaces the default serializer's settings; values already written stay readable only when
  // the new settings read them the same way.
  static void SetDefault(JsonSettings settings);

  const JsonSettings& Settings() const { return settings_; }

  template <class T>
  boost::json::value ToJson(const T& value) const {
    return WriteValue(value, settings_);
  }

  template <class T>
  T FromJson(const boost::json::value& json) const {
    T value{};
    ReadContext context{settings_, {}};
    ReadValue(json, value, context);
    return value;
  }

  template <class T>
  std::string Serialize(const T& value) const {
    return WriteValueText(value, settings_);
  }

  // For a text from elsewhere, bounds limit what the read may build; beyond them it throws
  // JsonBoundError.
  template <class T>
  T Deserialize(std::string_view text, const ReadBounds& bounds = {}) const {
    return ReadJsonStream<T>(text, settings_, bounds);
  }

 private:
  JsonSettings settings_;
};

}  // namespace platform::json
