/*
 * Implements the parts of the boxed value that need no template: enum boxing and access, text,
 * equality and the cast error. They all work on one variant, whose active index doubles as the
 * ValueKind, so the variant's alternatives, the enum and the names in ThrowCast must keep the same
 * order.
 */
#include "platform/core/Value.h"

#include <cmath>

#include "platform/core/Format.h"

namespace platform::core {

Value::Value(const char* value) {
  if (value != nullptr) data_ = std::string(value);
}

Value Value::FromEnum(const EnumInfo& type, int64_t number) {
  Value result;
  // Only the pointer to the enum's description is stored, so that description must outlive the
  // value.
  result.data_ = EnumValue{&type, number};
  return result;
}

const EnumInfo* Value::EnumType() const {
  const auto* value = std::get_if<EnumValue>(&data_);
  return value != nullptr ? value->type : nullptr;
}

int64_t Value::EnumNumber() const {
  const auto* value = std::get_if<EnumValue>(&data_);
  if (value == nullptr) ThrowCast("enum");
  return value->number;
}

std::string Value::ObjectTypeName() const {
  const auto* ref = std::get_if<ObjectRef>(&data_);
  return ref != nullptr ? DemangledName(ref->type) : std::string();
}

std::string Value::ToString(const Culture& culture) const {
  return FormatValue(*this, {}, culture);
}

bool Value::operator==(const Value& other) const {
  // Equal indexes make the std::get below valid. Kinds are not converted: an int32 5 differs from
  // an int64 5.
  if (data_.index() != other.data_.index()) return false;
  return std::visit(
      [&](const auto& mine) {
        using T = std::decay_t<decltype(mine)>;
        const T& theirs = std::get<T>(other.data_);
        if constexpr (std::same_as<T, std::monostate>) {
          return true;
        } else if constexpr (std::same_as<T, double>) {
          return mine == theirs || (std::isnan(mine) && std::isnan(theirs));
        } else if constexpr (std::same_as<T, EnumValue>) {
          return mine.type == theirs.type && mine.number == theirs.number;
        } else if constexpr (std::same_as<T, ObjectRef>) {
          // The type an object was boxed as plays no part in the comparison.
          return mine.object == theirs.object;
        } else {
          return mine == theirs;
        }
      },
      data_);
}

void Value::ThrowCast(std::string_view target) const {
  // Indexed by the variant's position: 0 is "absent", 10 is "object".
  static constexpr const char* kindNames[] = {"absent", "bool", "int32",    "int64",
                                              "double", "text", "DateTime", "TimeSpan",
                                              "Color",  "enum", "object"};
  throw InvalidCastError("Unable to cast a boxed " + std::string(kindNames[data_.index()]) +
                         " value to " + std::string(target) + ".");
}

}  // namespace platform::core
