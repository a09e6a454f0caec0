#pragma once

#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Value.h"

namespace platform::rx {

class NotifyingObject;

// What every named property of a notifying object offers to by-name access: its name, its value
// type and its value as a boxed value.
class PropertyBase {
 public:
  PropertyBase(const PropertyBase&) = delete;
  PropertyBase& operator=(const PropertyBase&) = delete;
  virtual ~PropertyBase() = default;

  const std::string& Name() const noexcept { return name_; }
  virtual std::type_index ValueType() const = 0;
  virtual bool IsWritable() const = 0;
  virtual core::Value GetValue() const = 0;
  // Throws InvalidOperationError for a read-only property.
  virtual void SetValue(const core::Value& value) = 0;

 protected:
  // Registers the property with its owner, which it must not outlive.
  PropertyBase(NotifyingObject& owner, std::string name);

  NotifyingObject& Owner() const noexcept { return owner_; }

 private:
  NotifyingObject& owner_;
  std::string name_;
};

}  // namespace platform::rx
