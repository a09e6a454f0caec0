#pragma once

#include <boost/json/value.hpp>

#include "platform/core/Value.h"
#include "platform/json/DeclaredType.h"
#include "platform/json/IJsonConverter.h"

namespace velkaro {

// 64-bit integers as JSON strings of one prefix character and hexadecimal digits ("#1F").
// Reading takes any prefix character, blanks around the digits and either letter case; a
// string that does not read, or a token that is no string, gives no value.
class HexInt64JsonConverter final : public platform::json::IJsonConverter {
 public:
  // The plain 64-bit integer only, not its optional form.
  bool CanConvert(const platform::json::DeclaredType& type) const override;
  platform::core::Value Read(const boost::json::value& token,
                             const platform::json::DeclaredType& type) const override;
  // InvalidCastError for a value that is no 64-bit integer.
  boost::json::value Write(const platform::core::Value& value) const override;
};

}  // namespace velkaro
