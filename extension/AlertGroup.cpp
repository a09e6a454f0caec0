#include "extension/AlertGroup.h"

#include <algorithm>
#include <limits>

#include "platform/core/Error.h"
#include "platform/ios/common/DateFormatter.h"

namespace velkaro::extension {

AlertGroup AlertGroup::Read(const platform::ios::PlatformValue& value) {
  const platform::ios::PlatformDictionary* members = value.AsDictionary();
  if (members == nullptr) {
    throw platform::core::InvalidCastError("An alert group must be a dictionary, not " +
                                           value.Description() + ".");
  }
  AlertGroup group;
  if (const platform::ios::PlatformValue* count = members->Find("count")) {
    // Clamped, never wrapped: a count beyond 32 bits must not read as a small one.
    group.Count = static_cast<int32_t>(std::clamp<int64_t>(count->LongLongValue().value_or(0),
                                                           std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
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
