/*
 * Turns JSON tokens into enumeration values and back. Read checks the declared enumeration, looks
 * for a known member, and only when there is none chooses between no value and the fallback
 * member. An integer beyond 32 bits throws instead of taking that fallback, and Write applies no
 * fallback at all.
 */
#include "util/EnumJsonConverter.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/Enum.h"
#include "platform/core/Error.h"

namespace velkaro {

using platform::core::EnumInfo;
using platform::core::EnumMember;
using platform::core::Value;
using platform::json::DeclaredType;

namespace {

// Without an annotated default, members A = 1 and Unknown = 5 give 5, while A = 1 and B = 2 give
// 1; an enumeration without members gives 0.
int64_t FallbackMember(const EnumInfo& info) {
  if (const auto annotated = info.DefaultMember()) return *annotated;
  if (const EnumMember* named = info.FindName(EnumJsonConverter::DefaultMemberName, true)) {
    return named->Number;
  }
  return info.Members().empty() ? 0 : info.Members().front().Number;
}

[[noreturn]] void ThrowInt32Overflow() {
  throw platform::core::OverflowError("Value was either too large or too small for an Int32.");
}

// Integers travel as signed or unsigned 64-bit tokens; both must fit 32 bits.
int32_t ToInt32(const boost::json::value& token) {
  if (const auto* number = token.if_int64(); number != nullptr && std::in_range<int32_t>(*number)) {
    return static_cast<int32_t>(*number);
  }
  // A signed token that was out of range above is not unsigned either, so it passes this test by
  // and ends in the throw.
  if (const auto* number = token.if_uint64();
      number != nullptr && std::in_range<int32_t>(*number)) {
    return static_cast<int32_t>(*number);
  }
  ThrowInt32Overflow();
}

// Both reads go through this check first, so an unsuitable declaration fails before the token is
// looked at.
const EnumInfo& Int32Enumeration(const DeclaredType& type) {
  if (type.Enum == nullptr || !type.Enum->IsInt32()) throw platform::core::InvalidCastError();
  return *type.Enum;
}

// None means "not known" and is no error: a number without a member, an unmatched name, the empty
// string, and tokens such as null, a boolean or a fraction all end here, and Read decides what
// they become.
std::optional<int64_t> KnownMember(const EnumInfo& info, const boost::json::value& token) {
  if (token.is_int64() || token.is_uint64()) {
    const int32_t number = ToInt32(token);
    if (info.FindNumber(number) != nullptr) return number;
  } else if (const auto* text = token.if_string(); text != nullptr && !text->empty()) {
    if (const EnumMember* member = info.FindName(std::string_view(*text), true)) {
      return member->Number;
    }
  }
  return std::nullopt;
}

}  // namespace

bool EnumJsonConverter::IsNullableType(const DeclaredType& type) { return type.IsOptional; }

// Optional enumerations are claimed too; Read tells them apart only when no member matches.
bool EnumJsonConverter::CanConvert(const DeclaredType& type) const { return type.Enum != nullptr; }

Value EnumJsonConverter::Read(const boost::json::value& token, const DeclaredType& type) const {
  const EnumInfo& info = Int32Enumeration(type);
  if (const auto number = KnownMember(info, token)) return Value::FromEnum(info, *number);
  if (IsNullableType(type)) return {};
  return Value::FromEnum(info, FallbackMember(info));
}

Value EnumJsonConverter::ReadWideInteger(std::string_view, const boost::json::value&,
                                         const DeclaredType& type) const {
  // Called for its check alone: an unsuitable declaration gives InvalidCastError ahead of the
  // overflow, as in Read.
  Int32Enumeration(type);
  ThrowInt32Overflow();
}

boost::json::value EnumJsonConverter::Write(const Value& value) const {
  const EnumInfo* info = value.EnumType();
  if (info == nullptr) throw platform::core::InvalidCastError();
  return boost::json::value(info->NameOf(value.EnumNumber()));
}

}  // namespace velkaro
