#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/DateTime.h"
#include "platform/ios/common/PlatformValue.h"

namespace velkaro::extension {

// One group of a composite alert push (heat, health or system alerts).
struct AlertGroup {
  // The text form of "expiresAfter": universal time with milliseconds.
  static constexpr const char* ExpiryFormat = "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'";

  // "count" read as a signed 32-bit number, clamped to its range whether it is a number or a
  // text; 0 when it is missing, not a number or a text, or a text that holds no number.
  int32_t Count = 0;
  // "expiresAfter" when it is a text of the expiry format. It is never compared with the clock.
  std::optional<platform::core::DateTime> ExpiresAfter;

  // A group shows in the notification when it has at least one alert and its date was read.
  bool Counts() const { return Count >= 1 && ExpiresAfter.has_value(); }

  // Throws InvalidCastError when the value is not a dictionary.
  static AlertGroup Read(const platform::ios::PlatformValue& value);
};

}  // namespace velkaro::extension
