/*
 * Turns log arguments into one of three stored forms (nothing, a 64-bit integer or text) and
 * renders them later as an object or a number.
 */
#include "platform/ios/common/LogArgument.h"

#include "platform/core/DateTimeFormat.h"

namespace platform::ios {

LogArgument::LogArgument(const std::optional<std::string>& text) {
  if (text) data_ = *text;
}

// Only local dates are converted; other kinds are written as they stand, with the same suffix.
LogArgument::LogArgument(const core::DateTime& date)
    : data_(core::FormatDateTime(
                date.Kind() == core::DateTimeKind::Local ? date.ToUniversalTime() : date,
                "yyyy-MM-dd HH:mm:ss", core::Culture::Invariant()) +
            " +0000") {}

LogArgument::LogArgument(const std::optional<core::DateTime>& date) {
  // An absent date leaves the argument empty, which prints as "(null)".
  if (date) data_ = LogArgument(*date).data_;
}

std::string LogArgument::ObjectText() const {
  if (const int64_t* value = std::get_if<int64_t>(&data_)) return std::to_string(*value);
  if (const std::string* text = std::get_if<std::string>(&data_)) return *text;
  return "(null)";
}

std::string LogArgument::IntegerText(bool wide) const {
  int64_t value = 0;
  if (const int64_t* number = std::get_if<int64_t>(&data_)) {
    value = *number;
  } else if (const std::string* text = std::get_if<std::string>(&data_)) {
    value = PlatformValue(*text).LongLongValue().value_or(0);
  }
  // The narrow form keeps the low 32 bits: 4294967297 prints as 1.
  return wide ? std::to_string(value) : std::to_string(static_cast<int32_t>(value));
}

}  // namespace platform::ios
