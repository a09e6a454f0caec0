/*
 * Keeps a list of pointers to registered properties and answers by-name calls by searching it,
 * while change announcements go through a separately shared notifier. Reads and writes by name end
 * in the property found. Observers subscribe to the notifier's changed event and filter by name,
 * so raising a name needs no registered property.
 */
#include "platform/rx/NotifyingObject.h"

#include <algorithm>
#include <ranges>

#include "platform/core/Error.h"

namespace platform::rx {

NotifyingObject::NotifyingObject() : notifier_(std::make_shared<Notifier>()) {}

// Takes nothing from the source: its property pointers refer to the source's own properties, not
// to the copy's.
NotifyingObject::NotifyingObject(const NotifyingObject&) : NotifyingObject() {}

// The target keeps its own observers and registered properties.
NotifyingObject& NotifyingObject::operator=(const NotifyingObject&) { return *this; }

NotifyingObject::~NotifyingObject() = default;

void NotifyingObject::RaiseChanging(std::string_view propertyName) const {
  notifier_->Changing.Raise(PropertyChangeArgs{this, std::string(propertyName)});
}

void NotifyingObject::RaiseChanged(std::string_view propertyName) const {
  notifier_->Changed.Raise(PropertyChangeArgs{this, std::string(propertyName)});
}

// Lists in registration order; a name registered twice appears twice, though lookups reach only
// the later one.
std::vector<core::PropertyDescriptor> NotifyingObject::Properties() const {
  std::vector<core::PropertyDescriptor> result;
  for (const PropertyBase* property : properties_) {
    result.push_back({property->Name(), property->ValueType(), property->IsWritable()});
  }
  return result;
}

std::optional<core::PropertyDescriptor> NotifyingObject::FindProperty(std::string_view name) const {
  const PropertyBase* property = Find(name);
  if (!property) return std::nullopt;
  return core::PropertyDescriptor{property->Name(), property->ValueType(), property->IsWritable()};
}

core::Value NotifyingObject::GetValue(std::string_view name) const {
  const PropertyBase* property = Find(name);
  if (!property) throw core::KeyNotFoundError("No property " + std::string(name) + ".");
  return property->GetValue();
}

void NotifyingObject::SetValue(std::string_view name, const core::Value& value) {
  PropertyBase* property = Find(name);
  if (!property) throw core::KeyNotFoundError("No property " + std::string(name) + ".");
  property->SetValue(value);
}

core::Connection NotifyingObject::ObserveChanges(std::string_view name,
                                                 ChangeHandler handler) const {
  return notifier_->Changed.Subscribe(
      [name = std::string(name), handler = std::move(handler)](const PropertyChangeArgs& args) {
        // An observer of "Total" is called for "Total" and for an empty name, not for "Count"; an
        // observer with an empty name is called for everything. The handler gets the raised name,
        // which may be empty.
        if (name.empty() || args.PropertyName.empty() || args.PropertyName == name) {
          handler(args.PropertyName);
        }
      });
}

// Stores only the address, so the property must stay in place while lookups can reach it.
void NotifyingObject::Register(PropertyBase& property) { properties_.push_back(&property); }

PropertyBase* NotifyingObject::Find(std::string_view name) const {
  // A derived class's property of the same name hides the base's.
  for (PropertyBase* property : std::views::reverse(properties_)) {
    if (property->Name() == name) return property;
  }
  return nullptr;
}

}  // namespace platform::rx
