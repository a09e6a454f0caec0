#pragma once

#include <boost/json/value.hpp>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/json/DeclaredType.h"
#include "platform/json/IJsonConverter.h"

namespace velkaro {

// Plain date-times of the server's records (their optional form keeps the serializer's own,
// which reads and writes alike). Read from any text the invariant free-form parse knows, local
// time unless the text states a zone or offset, and kept in universal time; written as local time
// with its offset.
class DateJsonConverter final : public platform::json::IJsonConverter {
 public:
  // What is written, under the invariant culture: the offset keeps the instant of a local time
  // that occurs twice.
  static constexpr std::string_view DateWriteFormat = "yyyy-MM-ddTHH:mm:ss.fffffffzzz";

  bool CanConvert(const platform::json::DeclaredType& type) const override;
  // FormatError for a token that is no string or a text that is no date.
  platform::core::Value Read(const boost::json::value& token,
                             const platform::json::DeclaredType& type) const override;
  // InvalidCastError for a value that is no date-time.
  boost::json::value Write(const platform::core::Value& value) const override;
};

}  // namespace velkaro
