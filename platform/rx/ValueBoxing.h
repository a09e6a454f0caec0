#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/core/Boxing.h"
#include "platform/core/Enum.h"
#include "platform/core/TypeTraits.h"
#include "platform/core/Value.h"

namespace platform::rx {

namespace detail {

template <class T>
concept NativelyBoxed = std::constructible_from<core::Value, const T&>;

}  // namespace detail

// A property's value as a boxed value. Types a Value cannot hold are boxed as a shared copy.
template <class T>
core::Value Box(const T& value) {
  if constexpr (detail::NativelyBoxed<T>) {
    return core::Value(value);
  } else {
    return core::BoxCopy(value);
  }
}

// The boxed value as T; InvalidCastError when it holds another kind, OverflowError when a whole
// number does not fit. Absent is accepted for optional values and shared references.
template <class T>
T Unbox(const core::Value& value) {
  if constexpr (core::OptionalOf<T>::value) {
    if (value.IsAbsent()) return std::nullopt;
    return T(Unbox<typename core::OptionalOf<T>::type>(value));
  } else if constexpr (core::IsSharedPointer<T>::value) {
    if (value.IsAbsent()) return nullptr;
    if constexpr (std::is_const_v<typename T::element_type>) {
      using Mutable = std::shared_ptr<std::remove_const_t<typename T::element_type>>;
      if (value.Is<Mutable>()) return value.As<Mutable>();
    }
    return value.As<T>();
  } else if constexpr (core::PlainBoxed<T> || core::DescribedEnum<T>) {
    return value.As<T>();
  } else if constexpr (core::BoxedInteger<T>) {
    return core::UnboxInteger<T>(value);
  } else if constexpr (std::floating_point<T>) {
    return core::UnboxFloating<T>(value);
  } else {
    return core::UnboxCopy<T>(value);
  }
}

}  // namespace platform::rx
