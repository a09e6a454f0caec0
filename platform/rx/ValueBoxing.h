#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/Error.h"
#include "platform/core/Value.h"

namespace platform::rx {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept NativelyBoxed = std::constructible_from<core::Value, const T&>;

template <class I>
I CheckedInteger(int64_t number) {
  if constexpr (std::is_signed_v<I>) {
    if (number < std::numeric_limits<I>::min() || number > std::numeric_limits<I>::max()) {
      throw core::OverflowError();
    }
  } else {
    if (number < 0 || static_cast<uint64_t>(number) > std::numeric_limits<I>::max()) {
      throw core::OverflowError();
    }
  }
  return static_cast<I>(number);
}

}  // namespace detail

// A property's value as a boxed value. Types a Value cannot hold are boxed as a shared copy.
template <class T>
core::Value Box(const T& value) {
  if constexpr (detail::NativelyBoxed<T>) {
    return core::Value(value);
  } else {
    return core::Value(std::make_shared<const T>(value));
  }
}

// The boxed value as T; InvalidCastError when it holds another kind, OverflowError when a whole
// number does not fit. Absent is accepted for optional values and shared references.
template <class T>
T Unbox(const core::Value& value) {
  if constexpr (detail::IsOptional<T>::value) {
    if (value.IsAbsent()) return std::nullopt;
    return T(Unbox<typename T::value_type>(value));
  } else if constexpr (detail::IsSharedPtr<T>::value) {
    if (value.IsAbsent()) return nullptr;
    if constexpr (std::is_const_v<typename T::element_type>) {
      using Mutable = std::shared_ptr<std::remove_const_t<typename T::element_type>>;
      if (value.Is<Mutable>()) return value.As<Mutable>();
    }
    return value.As<T>();
  } else if constexpr (std::same_as<T, bool> || std::same_as<T, std::string> ||
                       std::same_as<T, core::DateTime> || std::same_as<T, core::TimeSpan> ||
                       std::same_as<T, core::Color> || core::DescribedEnum<T>) {
    return value.As<T>();
  } else if constexpr (core::BoxedInteger<T>) {
    if (value.Is<int32_t>()) return detail::CheckedInteger<T>(value.As<int32_t>());
    return detail::CheckedInteger<T>(value.As<int64_t>());
  } else if constexpr (std::floating_point<T>) {
    if (value.Is<int32_t>()) return static_cast<T>(value.As<int32_t>());
    if (value.Is<int64_t>()) return static_cast<T>(value.As<int64_t>());
    return static_cast<T>(value.As<double>());
  } else {
    return *value.As<std::shared_ptr<const T>>();
  }
}

}  // namespace platform::rx
