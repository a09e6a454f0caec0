#pragma once

#include <optional>
#include <type_traits>

#include "platform/core/Boxing.h"
#include "platform/core/Enum.h"
#include "platform/core/Value.h"
#include "platform/json/DeclaredType.h"

namespace platform::json {

// Values pass between the serializer and converters boxed: the kinds a Value holds directly,
// everything else (date-time offsets, records, lists) as a shared copy.
template <class T>
core::Value Box(const T& value) {
  if constexpr ((std::is_constructible_v<core::Value, const T&> && !std::is_class_v<T>) ||
                core::IsSharedPointer<T>::value || core::PlainBoxed<T>) {
    return core::Value(value);
  } else if constexpr (OptionalOf<T>::value) {
    if (!value) return core::Value();
    return json::Box(*value);
  } else {
    return core::BoxCopy(value);
  }
}

// Enumerations are also read from their numbers.
template <class T>
T Unbox(const core::Value& value) {
  if constexpr (OptionalOf<T>::value) {
    if (value.IsAbsent()) return std::nullopt;
    return json::Unbox<typename OptionalOf<T>::type>(value);
  } else if constexpr (core::PlainBoxed<T>) {
    return value.As<T>();
  } else if constexpr (core::DescribedEnum<T>) {
    if (value.Is<T>()) return value.As<T>();
    return static_cast<T>(core::UnboxInteger<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return core::UnboxInteger<T>(value);
  } else if constexpr (core::IsSharedPointer<T>::value) {
    if (value.IsAbsent()) return nullptr;
    return value.As<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    return core::UnboxFloating<T>(value);
  } else {
    return core::UnboxCopy<T>(value);
  }
}

}  // namespace platform::json
