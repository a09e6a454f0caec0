/*
 * Finds the text of an enumeration value in the member table that its type carries.
 */
#include "util/DisplayText.h"

#include "platform/core/Enum.h"

namespace velkaro {

std::string DisplayText(const platform::core::Value& value) {
  if (value.IsAbsent()) return {};
  // Read before the type is dereferenced, since a value of another kind has no enumeration type to
  // point to.
  const int64_t number = value.EnumNumber();
  const platform::core::EnumInfo& type = *value.EnumType();
  const platform::core::EnumMember* member = type.FindNumber(number);
  if (member == nullptr) return type.NameOf(number);
  return member->Description.value_or(member->Name);
}

}  // namespace velkaro
