#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "platform/core/Color.h"
#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"

namespace platform::core {

enum class ValueKind {
  Absent,
  Bool,
  Int32,
  Int64,
  Double,
  Text,
  DateTime,
  TimeSpan,
  Color,
  Enum,
  Object
};

template <class T>
concept BoxedInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                       !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                       !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// A boxed value of one of the kinds that converters, bindings and formats pass around.
// Extraction is checked: As<T>() of another kind throws InvalidCastError.
class Value {
 public:
  Value() = default;
  Value(std::nullopt_t) {}
  Value(bool value) : data_(value) {}
  // Whole numbers up to 32 bits box as int32, wider ones as int64.
  template <BoxedInteger I>
  Value(I value) {
    if constexpr (sizeof(I) < 4 || (sizeof(I) == 4 && std::is_signed_v<I>)) {
      data_ = static_cast<int32_t>(value);
    } else {
      if constexpr (std::is_unsigned_v<I>) {
        if (value > static_cast<I>(std::numeric_limits<int64_t>::max())) throw OverflowError();
      }
      data_ = static_cast<int64_t>(value);
    }
  }
  template <std::floating_point F>
  Value(F value) : data_(static_cast<double>(value)) {}
  // A null pointer is absent.
  Value(const char* value);
  Value(std::string value) : data_(std::move(value)) {}
  Value(std::string_view value) : data_(std::string(value)) {}
  Value(DateTime value) : data_(value) {}
  Value(TimeSpan value) : data_(value) {}
  Value(Color value) : data_(value) {}
  template <DescribedEnum E>
  Value(E value) : data_(EnumValue{&EnumInfo::Of<E>(), static_cast<int64_t>(value)}) {}
  template <class T>
  Value(const std::optional<T>& value) {
    if (value) *this = Value(*value);
  }
  // A null reference is absent.
  template <class T>
  Value(std::shared_ptr<T> object) {
    if (object) {
      data_ = ObjectRef{std::const_pointer_cast<void>(std::static_pointer_cast<const void>(object)),
                        typeid(T)};
    }
  }
  static Value FromEnum(const EnumInfo& type, int64_t number);

  ValueKind Kind() const { return static_cast<ValueKind>(data_.index()); }
  bool IsAbsent() const { return Kind() == ValueKind::Absent; }
  bool IsEnum() const { return Kind() == ValueKind::Enum; }
  // Of an enum value; null otherwise.
  const EnumInfo* EnumType() const;
  // Of an enum value; InvalidCastError otherwise.
  int64_t EnumNumber() const;

  // Of an object reference: the demangled name of the type it was boxed as; "" otherwise.
  std::string ObjectTypeName() const;

  template <class T>
  bool Is() const;
  template <class T>
  T As() const;

  // The value's text in its default form (FormatValue without format).
  std::string ToString(const Culture& culture = Culture::Current()) const;

  // Same kind and same content; dates compare by ticks, objects by identity, NaN equals NaN.
  bool operator==(const Value& other) const;

 private:
  struct EnumValue {
    const EnumInfo* type;
    int64_t number;
  };
  struct ObjectRef {
    std::shared_ptr<void> object;
    std::type_index type;
  };

  template <class T>
  static constexpr bool IsPlain =
      std::same_as<T, bool> || std::same_as<T, int32_t> || std::same_as<T, int64_t> ||
      std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, DateTime> ||
      std::same_as<T, TimeSpan> || std::same_as<T, Color>;

  template <class T>
  struct SharedTarget : std::false_type {};
  template <class T>
  struct SharedTarget<std::shared_ptr<T>> : std::true_type {
    using Element = T;
  };

  [[noreturn]] void ThrowCast(std::string_view target) const;

  std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, DateTime, TimeSpan,
               Color, EnumValue, ObjectRef>
      data_;
};

template <class T>
bool Value::Is() const {
  if constexpr (IsPlain<T>) {
    return std::holds_alternative<T>(data_);
  } else if constexpr (DescribedEnum<T>) {
    return IsEnum() && std::get<EnumValue>(data_).type->Type() == typeid(T);
  } else if constexpr (SharedTarget<T>::value) {
    const auto* ref = std::get_if<ObjectRef>(&data_);
    return ref != nullptr && ref->type == typeid(typename SharedTarget<T>::Element);
  } else {
    static_assert(sizeof(T) == 0, "not a kind a Value holds");
  }
}

template <class T>
T Value::As() const {
  if (!Is<T>()) ThrowCast(DemangledName(typeid(T)));
  if constexpr (IsPlain<T>) {
    return std::get<T>(data_);
  } else if constexpr (DescribedEnum<T>) {
    return static_cast<T>(std::get<EnumValue>(data_).number);
  } else {
    return std::static_pointer_cast<typename SharedTarget<T>::Element>(
        std::get<ObjectRef>(data_).object);
  }
}

}  // namespace platform::core
