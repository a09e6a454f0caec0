#pragma once

#include <boost/json/value.hpp>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/json/DeclaredType.h"
#include "platform/json/IJsonConverter.h"

namespace velkaro {

// Enumerations of the server's records, plain or optional, read from member numbers or from
// member names in any letter case. A value the app does not know never fails the read: it gives
// no value for an optional member, and the fallback member otherwise: the enumeration's own
// default member, else the member named DefaultMemberName (any case), else its first member.
// Written by member name, or as digits for a number without member.
class EnumJsonConverter final : public platform::json::IJsonConverter {
 public:
  static constexpr std::string_view DefaultMemberName = "Unknown";

  static bool IsNullableType(const platform::json::DeclaredType& type);

  bool CanConvert(const platform::json::DeclaredType& type) const override;
  // OverflowError for a number beyond 32 bits; InvalidCastError for an enumeration whose
  // numbers are not 32-bit.
  platform::core::Value Read(const boost::json::value& token,
                             const platform::json::DeclaredType& type) const override;
  // Such an integer is beyond 32 bits: OverflowError, as for any other.
  platform::core::Value ReadWideInteger(std::string_view digits, const boost::json::value& token,
                                        const platform::json::DeclaredType& type) const override;
  // InvalidCastError for a value that is no enumeration member.
  boost::json::value Write(const platform::core::Value& value) const override;
};

}  // namespace velkaro
