/*
 * Keeps a process-wide list of the properties that are not attached, so that they can be found by
 * name or by object. Construction adds a property's address and destruction takes it out. Lookups
 * walk the list under the same mutex and ask each property whether the object's class declares it.
 */
#include "platform/ui/BindableProperty.h"

#include <algorithm>
#include <mutex>

namespace platform::ui {

namespace {

struct PropertyRegistry {
  std::mutex Mutex;
  std::vector<const BindableProperty*> Properties;
};

PropertyRegistry& Properties() {
  // Made on first use, so static properties in different source files can register in whatever
  // order they are initialized.
  static PropertyRegistry registry;
  return registry;
}

}  // namespace

// A mode of Default is stored as OneWay, so DefaultBindingMode never returns Default.
BindableProperty::BindableProperty(std::string name, Traits traits, core::Value defaultValue,
                                   BindingMode defaultMode, std::type_index declaringType,
                                   bool (*isOwner)(const BindableObject&), bool attached)
    : name_(std::move(name)),
      traits_(traits),
      defaultValue_(traits.Normalize(defaultValue)),
      defaultMode_(defaultMode == BindingMode::Default ? BindingMode::OneWay : defaultMode),
      declaringType_(declaringType),
      isOwner_(isOwner),
      attached_(attached) {
  if (attached_) return;
  PropertyRegistry& registry = Properties();
  std::lock_guard lock(registry.Mutex);
  // The address is already final: copying is deleted, and Create's result is built directly in the
  // variable it initializes.
  registry.Properties.push_back(this);
}

BindableProperty::~BindableProperty() {
  if (attached_) return;
  PropertyRegistry& registry = Properties();
  std::lock_guard lock(registry.Mutex);
  std::erase(registry.Properties, this);
}

bool BindableProperty::IsDeclaredBy(const BindableObject& object) const {
  return isOwner_ != nullptr && isOwner_(object);
}

const BindableProperty* BindableProperty::Find(const BindableObject& object,
                                               std::string_view name) {
  PropertyRegistry& registry = Properties();
  std::lock_guard lock(registry.Mutex);
  for (const BindableProperty* property : registry.Properties) {
    // If an object's classes declare the same name twice, the property registered first is
    // returned.
    if (property->Name() == name && property->IsDeclaredBy(object)) return property;
  }
  return nullptr;
}

std::vector<const BindableProperty*> BindableProperty::DeclaredBy(const BindableObject& object) {
  PropertyRegistry& registry = Properties();
  std::lock_guard lock(registry.Mutex);
  std::vector<const BindableProperty*> result;
  for (const BindableProperty* property : registry.Properties) {
    if (property->IsDeclaredBy(object)) result.push_back(property);
  }
  return result;
}

}  // namespace platform::ui
