#pragma once

#include <cmath>
#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/core/Collation.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeTraits.h"
#include "platform/core/Value.h"

namespace platform::core {

// The general ordering of two values, negative, zero or positive: an absent value comes before
// any present one and two absent values are equal; numbers compare by value (NaN first, equal to
// itself), dates and time spans by their ticks (kinds ignored), texts by Collation, flags false
// first, enumerations by their numbers.
template <class T>
int CompareValues(const T& a, const T& b);

// The same over boxed values; whole numbers and doubles compare with each other. Values of kinds
// that do not compare with each other (a text and a number, two enumeration types, objects)
// throw ArgumentError.
int CompareValues(const Value& a, const Value& b);

namespace detail {

template <class N>
int CompareNumbers(N a, N b) {
  if constexpr (std::floating_point<N>) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
  }
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace detail

template <class T>
int CompareValues(const T& a, const T& b) {
  if constexpr (OptionalOf<T>::value) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    return CompareValues(*a, *b);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return Collation::Compare(std::string_view(a), std::string_view(b));
  } else if constexpr (std::is_enum_v<T>) {
    return detail::CompareNumbers(static_cast<std::underlying_type_t<T>>(a),
                                  static_cast<std::underlying_type_t<T>>(b));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return detail::CompareNumbers(a, b);
  } else if constexpr (std::same_as<T, DateTime> || std::same_as<T, TimeSpan>) {
    return detail::CompareNumbers(a.Ticks(), b.Ticks());
  } else {
    static_assert(sizeof(T) == 0, "no general ordering for this type");
  }
}

}  // namespace platform::core
