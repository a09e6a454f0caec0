#pragma once

#include <optional>
#include <type_traits>
#include <typeindex>

#include "platform/core/Enum.h"
#include "platform/core/TypeTraits.h"

namespace platform::json {

using core::OptionalOf;

// The declared type of a value a converter is asked about.
struct DeclaredType {
  std::type_index Type;
  // The value type inside an optional; the declared type itself otherwise.
  std::type_index Underlying;
  bool IsOptional = false;
  // Of an underlying described enumeration; null for every other type.
  const core::EnumInfo* Enum = nullptr;

  template <class T>
  static const DeclaredType& Of() {
    using U = typename OptionalOf<T>::type;
    static const DeclaredType type = [] {
      DeclaredType declared{typeid(T), typeid(U), OptionalOf<T>::value};
      if constexpr (core::DescribedEnum<U>) declared.Enum = &core::EnumInfo::Of<U>();
      return declared;
    }();
    return type;
  }
};

}  // namespace platform::json
