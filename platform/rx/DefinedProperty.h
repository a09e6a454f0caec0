/*
 * Adapts a getter and setter to the boxed values of PropertyBase. Nothing is cached: each read
 * calls the getter, and a write only unboxes and calls the setter, raising no change notice
 * itself.
 */
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Error.h"
#include "platform/rx/PropertyBase.h"
#include "platform/rx/ValueBoxing.h"

namespace platform::rx {

// A by-name view of a value its owner keeps itself, through a getter and an optional setter.
template <class T, class Get, class Set>
class DefinedProperty final : public PropertyBase {
 public:
  DefinedProperty(NotifyingObject& owner, std::string name, Get get, Set set)
      : PropertyBase(owner, std::move(name)), get_(std::move(get)), set_(std::move(set)) {}

  std::type_index ValueType() const override { return typeid(T); }
  // Passing nullptr as the setter makes the property read-only, which the type settles at compile
  // time.
  bool IsWritable() const override { return !std::is_same_v<Set, std::nullptr_t>; }
  core::Value GetValue() const override { return Box<T>(get_()); }
  void SetValue(const core::Value& value) override {
    // Must be a compile-time branch, since calling a nullptr setter would not compile.
    if constexpr (std::is_same_v<Set, std::nullptr_t>) {
      throw core::InvalidOperationError("Property " + Name() + " is read-only.");
    } else {
      set_(Unbox<T>(value));
    }
  }

 private:
  Get get_;
  Set set_;
};

}  // namespace platform::rx
