#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Value.h"

namespace platform::core {

// What a caller needs to know of one named property before it reads or writes it.
struct PropertyDescriptor {
  std::string Name;
  // The declared C++ type of the property's value.
  std::type_index ValueType;
  bool IsWritable = false;
};

// Something whose properties can be found, read, written and observed by name: notifying objects
// and described records alike. Bindings resolve their paths ("Chart.PlotModel") through it.
class INamedProperties {
 public:
  // Receives the name of the property that changed; an empty name means every property.
  using ChangeHandler = std::function<void(std::string_view propertyName)>;

  virtual ~INamedProperties() = default;

  // Every property, inherited ones first, each class's in declaration order.
  virtual std::vector<PropertyDescriptor> Properties() const = 0;
  // None when the object has no property of that name.
  virtual std::optional<PropertyDescriptor> FindProperty(std::string_view name) const = 0;
  // Throws KeyNotFoundError for an unknown name.
  virtual Value GetValue(std::string_view name) const = 0;
  // Throws KeyNotFoundError for an unknown name, InvalidOperationError for a read-only property
  // and InvalidCastError when the value does not fit the property's type.
  virtual void SetValue(std::string_view name, const Value& value) = 0;
  // Calls the handler after every change of the named property, or of any property when the name
  // is empty, for as long as the connection lives. A change announced with an empty name reaches
  // every handler. Objects that never announce changes return an empty connection.
  virtual Connection ObserveChanges(std::string_view name, ChangeHandler handler) const = 0;
};

}  // namespace platform::core
