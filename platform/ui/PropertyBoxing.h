#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/core/Boxing.h"
#include "platform/core/Enum.h"
#include "platform/core/TypeTraits.h"
#include "platform/core/Value.h"

namespace platform::ui {

namespace detail {

template <class T>
concept NativeValue = core::PlainBoxed<T> || core::DescribedEnum<T> || core::BoxedInteger<T> ||
    std::floating_point<T> || core::IsSharedPointer<T>::value || core::OptionalOf<T>::value;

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
    return core::BoxCopy(value);
  }
}

// The boxed value as T. InvalidCastError when it holds another kind, OverflowError when a whole
// number does not fit; whole numbers widen to floating point, absent reads as an empty optional
// or a null reference. Enumerations are taken only as themselves, never from their numbers.
template <class T>
T Unbox(const core::Value& value) {
  if constexpr (std::same_as<T, core::Value>) {
    return value;
  } else if constexpr (core::OptionalOf<T>::value) {
    if (value.IsAbsent()) return std::nullopt;
    return T(ui::Unbox<typename core::OptionalOf<T>::type>(value));
  } else if constexpr (core::IsSharedPointer<T>::value) {
    if (value.IsAbsent()) return nullptr;
    using Element = typename T::element_type;
    if constexpr (std::is_const_v<Element>) {
      using Mutable = std::shared_ptr<std::remove_const_t<Element>>;
      if (value.Is<Mutable>()) return value.As<Mutable>();
    }
    return value.As<T>();
  } else if constexpr (core::BoxedInteger<T>) {
    return core::UnboxInteger<T>(value);
  } else if constexpr (std::floating_point<T>) {
    return core::UnboxFloating<T>(value);
  } else if constexpr (core::PlainBoxed<T> || core::DescribedEnum<T>) {
    return value.As<T>();
  } else {
    return core::UnboxCopy<T>(value);
  }
}

// Whether Unbox<T> would take the value, without trying.
template <class T>
bool CanUnbox(const core::Value& value) {
  if constexpr (std::same_as<T, core::Value>) {
    return true;
  } else if constexpr (core::OptionalOf<T>::value) {
    return value.IsAbsent() || ui::CanUnbox<typename core::OptionalOf<T>::type>(value);
  } else if constexpr (core::IsSharedPointer<T>::value) {
    using Element = typename T::element_type;
    return value.IsAbsent() || value.Is<std::shared_ptr<std::remove_const_t<Element>>>();
  } else if constexpr (core::BoxedInteger<T>) {
    if (value.Is<int32_t>()) return std::in_range<T>(value.As<int32_t>());
    return value.Is<int64_t>() && std::in_range<T>(value.As<int64_t>());
  } else if constexpr (std::floating_point<T>) {
    return value.Is<int32_t>() || value.Is<int64_t>() || value.Is<double>();
  } else if constexpr (core::PlainBoxed<T> || core::DescribedEnum<T>) {
    return value.Is<T>();
  } else {
    return value.Is<std::shared_ptr<const T>>();
  }
}

}  // namespace platform::ui
