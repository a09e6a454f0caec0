#pragma once

#include <memory>
#include <optional>
#include <type_traits>

namespace platform::core {

// Whether T is an optional value, and the type it holds (T itself when it is not).
template <class T>
struct OptionalOf {
  using type = T;
  static constexpr bool value = false;
};
template <class U>
struct OptionalOf<std::optional<U>> {
  using type = U;
  static constexpr bool value = true;
};

template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

}  // namespace platform::core
