#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "platform/json/DeclaredType.h"

namespace platform::json {

// Values pass between the serializer and converters boxed: the kinds a Value holds directly,
// everything else (date-time offsets, records, lists) as a shared copy.
template <class T>
struct IsSharedPointer : std::false_type {};
template <class U>
struct IsSharedPointer<std::shared_ptr<U>> : std::true_type {};

template <class T>
core::Value Box(const T& value) {
  if constexpr ((std::is_constructible_v<core::Value, const T&> && !std::is_class_v<T>) ||
                IsSharedPointer<T>::value) {
    return core::Value(value);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, core::DateTime> ||
                       std::is_same_v<T, core::TimeSpan> || std::is_same_v<T, core::Color>) {
    return core::Value(value);
  } else if constexpr (OptionalOf<T>::value) {
    if (!value) return core::Value();
    return json::Box(*value);
  } else {
    return core::Value(std::make_shared<const T>(value));
  }
}

template <class T>
T Unbox(const core::Value& value) {
  if constexpr (OptionalOf<T>::value) {
    if (value.IsAbsent()) return std::nullopt;
    return json::Unbox<typename OptionalOf<T>::type>(value);
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, core::DateTime> || std::is_same_v<T, core::TimeSpan> ||
                       std::is_same_v<T, core::Color>) {
    return value.As<T>();
  } else if constexpr (std::is_integral_v<T> || core::DescribedEnum<T>) {
    using Number =
        std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    int64_t number = 0;
    if constexpr (core::DescribedEnum<T>) {
      if (value.Is<T>()) return value.As<T>();
    }
    if (value.Is<int32_t>()) {
      number = value.As<int32_t>();
    } else {
      number = value.As<int64_t>();
    }
    if (!std::in_range<Number>(number)) throw core::OverflowError();
    return static_cast<T>(number);
  } else if constexpr (IsSharedPointer<T>::value) {
    if (value.IsAbsent()) return nullptr;
    return value.As<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (value.Is<int32_t>()) return static_cast<T>(value.As<int32_t>());
    if (value.Is<int64_t>()) return static_cast<T>(value.As<int64_t>());
    return static_cast<T>(value.As<double>());
  } else {
    return *value.As<std::shared_ptr<const T>>();
  }
}

}  // namespace platform::json
