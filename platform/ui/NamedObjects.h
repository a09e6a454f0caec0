#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"
#include "platform/rx/IObservableCollection.h"
#include "platform/rx/IReadOnlyObservableList.h"

namespace platform::ui {

namespace detail {
// The interface inside the boxed object as an untyped pointer; null when the value holds
// another type.
using InterfaceCast = std::shared_ptr<void> (*)(const core::Value&);
void RegisterInterfaceCast(std::type_index interface, std::type_index type, InterfaceCast cast);
std::shared_ptr<void> FindInterface(std::type_index interface, const core::Value& value);
}  // namespace detail

// A boxed reference knows only the exact type it was boxed as, so the toolkit learns here how
// to reach an interface (named properties, observable collections) of each class it meets in
// a value. Binding contexts, binding sources and item sources set through the toolkit register
// their class themselves; register the classes of objects that are reached only as property
// values (a view model's chart, its list of rows) once at start-up.
template <class Interface, class T>
void RegisterInterface() {
  static_assert(std::is_base_of_v<Interface, T>, "T does not implement the interface");
  detail::RegisterInterfaceCast(typeid(Interface), typeid(T), [](const core::Value& value) {
    if (!value.Is<std::shared_ptr<T>>()) return std::shared_ptr<void>();
    return std::static_pointer_cast<void>(
        std::static_pointer_cast<Interface>(value.As<std::shared_ptr<T>>()));
  });
}

template <class T>
void RegisterNamedType() {
  RegisterInterface<core::INamedProperties, T>();
}

template <class T>
void RegisterCollectionType() {
  RegisterInterface<rx::IObservableCollection, T>();
}

// The interface of the boxed object; null for absent values, values of other kinds and
// objects whose class was never registered for it.
template <class Interface>
std::shared_ptr<Interface> InterfaceOf(const core::Value& value) {
  if (value.Kind() != core::ValueKind::Object) return nullptr;
  if (value.Is<std::shared_ptr<Interface>>()) return value.As<std::shared_ptr<Interface>>();
  return std::static_pointer_cast<Interface>(detail::FindInterface(typeid(Interface), value));
}

inline std::shared_ptr<core::INamedProperties> NamedPropertiesOf(const core::Value& value) {
  return InterfaceOf<core::INamedProperties>(value);
}

namespace detail {
// A list of shared items registers the items' class too, so their cells can bind to them.
template <class U>
void RegisterItemType(const rx::IReadOnlyObservableList<std::shared_ptr<U>>*) {
  if constexpr (std::is_base_of_v<core::INamedProperties, std::remove_const_t<U>>) {
    RegisterNamedType<std::remove_const_t<U>>();
  }
}
inline void RegisterItemType(const void*) {}
}  // namespace detail

// Boxes the object and registers its class for the toolkit's interfaces it implements.
template <class T>
core::Value BoxObject(std::shared_ptr<T> object) {
  using Plain = std::remove_const_t<T>;
  if constexpr (std::is_base_of_v<core::INamedProperties, Plain>) RegisterNamedType<Plain>();
  if constexpr (std::is_base_of_v<rx::IObservableCollection, Plain>) {
    RegisterCollectionType<Plain>();
    detail::RegisterItemType(static_cast<const Plain*>(nullptr));
  }
  return core::Value(std::const_pointer_cast<Plain>(std::move(object)));
}

// Boxes each item, registering the items' class when it offers named properties.
template <class T>
std::vector<core::Value> BoxItems(const std::vector<std::shared_ptr<T>>& items) {
  std::vector<core::Value> boxed;
  boxed.reserve(items.size());
  for (const auto& item : items) boxed.push_back(BoxObject(item));
  return boxed;
}

}  // namespace platform::ui
