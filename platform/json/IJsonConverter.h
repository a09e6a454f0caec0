#pragma once

#include <boost/json/value.hpp>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/json/DeclaredType.h"

namespace platform::json {

// Reads and writes the values of the declared types it accepts in a form of its own. Attached to
// one member in its record's settings, or to whole types in the serializer's settings.
class IJsonConverter {
 public:
  virtual ~IJsonConverter() = default;

  virtual bool CanConvert(const DeclaredType& type) const = 0;
  // The value for the token the reader stands on (null included), or an absent value. Absent
  // clears an optional member; for any other member the read fails.
  virtual core::Value Read(const boost::json::value& token, const DeclaredType& type) const = 0;
  // An integer token that no 64-bit integer holds, by its digits; token is its nearest double.
  // Read as that double, as a number with a fraction is, unless the converter tells such
  // integers apart.
  virtual core::Value ReadWideInteger(std::string_view digits, const boost::json::value& token,
                                      const DeclaredType& type) const;
  // Exactly one token for the value, which is never absent.
  virtual boost::json::value Write(const core::Value& value) const = 0;
};

}  // namespace platform::json
