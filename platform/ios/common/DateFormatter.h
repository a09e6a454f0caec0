#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

namespace platform::ios {

// Reads dates of one fixed format ("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'"), with the fixed POSIX
// conventions and the Gregorian calendar whatever the device's language. The text is read as
// universal time: the format's literal Z says so, and reading it as device time would shift the
// date by the device's offset.
class DateFormatter {
 public:
  void SetDateFormat(std::string format) { format_ = std::move(format); }
  const std::string& DateFormat() const { return format_; }

  // The whole text must match the format; a date (kind Utc), or absent.
  std::optional<core::DateTime> DateFromString(std::string_view text) const;

 private:
  std::string format_;
};

}  // namespace platform::ios
