#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/Error.h"
#include "platform/core/Value.h"

namespace platform::ui {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept NativeValue =
    std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T, core::DateTime> ||
    std::same_as<T, core::TimeSpan> || std::same_as<T, core::Color> || core::DescribedEnum<T> ||
    core::BoxedInteger<T> || std::floating_point<T> || IsShared<T>::value || IsOptional<T>::value;

}  // namespace detail

// A property value as a boxed value; value types a Value cannot hold (thickness, layout options,
// ...) travel as a shared copy.
template <class T>
core::Value Box(const T& value) {
  if constexpr (std::same_as<T, core::Value>) {
    return value;
  } else if constexpr (detail::NativeValue<T> || std::is_constructible_v<core::Value, const T&>) {
    return core::Value(value);
  } else {
    return core::Value(std::make_shared<const T>(value));
  }
}

// The boxed value as T. InvalidCastError when it holds another kind; whole numbers widen to
// floating point, absent reads as an empty optional or a null reference.
template <class T>
T Unbox(const core::Value& value) {
  if constexpr (std::same_as<T, core::Value>) {
    return value;
  } else if constexpr (detail::IsOptional<T>::value) {
    if (value.IsAbsent()) return std::nullopt;
    return T(ui::Unbox<typename T::value_type>(value));
  } else if constexpr (detail::IsShared<T>::value) {
    if (value.IsAbsent()) return nullptr;
    using Element = typename T::element_type;
    if constexpr (std::is_const_v<Element>) {
      using Mutable = std::shared_ptr<std::remove_const_t<Element>>;
      if (value.Is<Mutable>()) return value.As<Mutable>();
    }
    return value.As<T>();
  } else if constexpr (core::BoxedInteger<T>) {
    if (value.Is<int32_t>()) return static_cast<T>(value.As<int32_t>());
    return static_cast<T>(value.As<int64_t>());
  } else if constexpr (std::floating_point<T>) {
    if (value.Is<int32_t>()) return static_cast<T>(value.As<int32_t>());
    if (value.Is<int64_t>()) return static_cast<T>(value.As<int64_t>());
    return static_cast<T>(value.As<double>());
  } else if constexpr (detail::NativeValue<T>) {
    return value.As<T>();
  } else {
    return *value.As<std::shared_ptr<const T>>();
  }
}

// Whether Unbox<T> would take the value, without trying.
template <class T>
bool CanUnbox(const core::Value& value) {
  if constexpr (std::same_as<T, core::Value>) {
    return true;
  } else if constexpr (detail::IsOptional<T>::value) {
    return value.IsAbsent() || ui::CanUnbox<typename T::value_type>(value);
  } else if constexpr (detail::IsShared<T>::value) {
    using Element = typename T::element_type;
    return value.IsAbsent() || value.Is<std::shared_ptr<std::remove_const_t<Element>>>();
  } else if constexpr (core::BoxedInteger<T>) {
    return value.Is<int32_t>() || value.Is<int64_t>();
  } else if constexpr (std::floating_point<T>) {
    return value.Is<int32_t>() || value.Is<int64_t>() || value.Is<double>();
  } else if constexpr (detail::NativeValue<T>) {
    return value.Is<T>();
  } else {
    return value.Is<std::shared_ptr<const T>>();
  }
}

}  // namespace platform::ui
