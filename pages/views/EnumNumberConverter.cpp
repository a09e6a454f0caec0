/*
 * Turns a boxed whole number into a value of the enum type that a binding targets, in that
 * direction only. The target type is looked up before the value is examined, so a target that is
 * no described enum fails even for an absent value.
 */
#include "pages/views/EnumNumberConverter.h"

#include <cstdint>

#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/core/TypeName.h"

namespace velkaro {

using platform::core::Value;
using platform::core::ValueKind;

Value EnumNumberConverter::Convert(const Value& value, std::type_index targetType, const Value&,
                                   const platform::core::Culture&) const {
  const platform::core::EnumInfo* type = platform::core::EnumInfo::Find(targetType);
  if (type == nullptr)
    throw platform::core::InvalidCastError(platform::core::DemangledName(targetType) +
                                           " is not an enum type.");
  switch (value.Kind()) {
    case ValueKind::Absent:
      return value;
    case ValueKind::Int32:
      return Value::FromEnum(*type, value.As<int32_t>());
    case ValueKind::Int64:
      return Value::FromEnum(*type, value.As<int64_t>());
    // Type descriptors are compared by address. A member of another enum is not renumbered into
    // the target type but breaks out to the error below, as do the remaining kinds of value.
    case ValueKind::Enum:
      if (value.EnumType() == type) return value;
      break;
    default:
      break;
  }
  throw platform::core::InvalidCastError("A " + value.ToString() + " is no number of " +
                                         type->TypeName() + ".");
}

Value EnumNumberConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                       const platform::core::Culture&) const {
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
