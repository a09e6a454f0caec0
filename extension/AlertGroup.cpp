/*
 * Reads one alert group from a push's dictionary. Only a value that is no dictionary stops the
 * reading; a missing or unreadable member keeps its default, and the group then fails Counts.
 */
#include "extension/AlertGroup.h"

#include "platform/core/Error.h"
#include "platform/core/Truncate.h"
#include "platform/ios/common/DateFormatter.h"

namespace velkaro::extension {

AlertGroup AlertGroup::Read(const platform::ios::PlatformValue& value) {
  const platform::ios::PlatformDictionary* members = value.AsDictionary();
  if (members == nullptr) {
    throw platform::core::InvalidCastError("An alert group must be a dictionary, not " +
                                           value.Description() + ".");
  }
  AlertGroup group;
  // A count of 4294967297 becomes 2147483647; cut to its low 32 bits it would read as 1.
  if (const platform::ios::PlatformValue* count = members->Find("count")) {
    // Clamped, never wrapped: a count beyond 32 bits must not read as a small one.
    group.Count = platform::core::ClampToInt32(count->LongLongValue().value_or(0));
  }
  const platform::ios::PlatformValue* expiry = members->Find("expiresAfter");
  if (const std::string* text = expiry ? expiry->AsText() : nullptr) {
    platform::ios::DateFormatter formatter;
    formatter.SetDateFormat(ExpiryFormat);
    group.ExpiresAfter = formatter.DateFromString(*text);
  }
  return group;
}

}  // namespace velkaro::extension
