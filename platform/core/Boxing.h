#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeTraits.h"
#include "platform/core/Value.h"

// The pieces every layer that boxes its values into a Value builds on; each layer decides which
// kinds it boxes how.
namespace platform::core {

// The kinds, other than numbers and enums, that a Value holds as they are.
template <class T>
concept PlainBoxed = std::same_as<T, bool> || std::same_as<T, std::string> ||
    std::same_as<T, DateTime> || std::same_as<T, TimeSpan> || std::same_as<T, Color>;

// A value of a type a Value cannot hold, boxed as a shared copy.
template <class T>
Value BoxCopy(const T& value) {
  return Value(std::make_shared<const T>(value));
}

template <class T>
T UnboxCopy(const Value& value) {
  return *value.As<std::shared_ptr<const T>>();
}

// A whole number boxed as int32 or int64, as I; OverflowError when it does not fit.
template <BoxedInteger I>
I UnboxInteger(const Value& value) {
  const int64_t number = value.Is<int32_t>() ? value.As<int32_t>() : value.As<int64_t>();
  if (!std::in_range<I>(number)) throw OverflowError();
  return static_cast<I>(number);
}

// A whole number widens to floating point.
template <std::floating_point F>
F UnboxFloating(const Value& value) {
  if (value.Is<int32_t>()) return static_cast<F>(value.As<int32_t>());
  if (value.Is<int64_t>()) return static_cast<F>(value.As<int64_t>());
  return static_cast<F>(value.As<double>());
}

}  // namespace platform::core
