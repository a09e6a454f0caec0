#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/DateTime.h"
#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

template <class T>
concept Describable = requires(const T& value) {
  { value.Description() } -> std::convertible_to<std::string>;
};

// One argument of a system log line: none, a whole number or a text form.
class LogArgument {
 public:
  LogArgument(std::nullopt_t) {}
  LogArgument(std::nullptr_t) {}
  LogArgument(int value) : data_(static_cast<int64_t>(value)) {}
  LogArgument(long value) : data_(static_cast<int64_t>(value)) {}
  LogArgument(long long value) : data_(static_cast<int64_t>(value)) {}
  LogArgument(unsigned value) : data_(static_cast<int64_t>(value)) {}
  LogArgument(unsigned long value) : data_(static_cast<int64_t>(value)) {}
  LogArgument(const char* text) : data_(std::string(text)) {}
  LogArgument(std::string_view text) : data_(std::string(text)) {}
  LogArgument(const std::string& text) : data_(text) {}
  LogArgument(const std::optional<std::string>& text);
  // A date as the platform describes one: "2026-03-01 08:30:00 +0000", in UTC.
  LogArgument(const core::DateTime& date);
  LogArgument(const std::optional<core::DateTime>& date);
  template <Describable T>
  LogArgument(const T& value) : data_(std::string(value.Description())) {}
  template <Describable T>
  LogArgument(const std::optional<T>& value) {
    if (value) data_ = std::string(value->Description());
  }

  // "(null)" for none.
  std::string ObjectText() const;
  // The number in 32 or 64 bits; a text reads as its leading integer, none as 0.
  std::string IntegerText(bool wide) const;

 private:
  std::variant<std::monostate, int64_t, std::string> data_;
};

}  // namespace platform::ios
