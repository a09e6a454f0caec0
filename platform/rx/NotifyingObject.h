#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"
#include "platform/rx/DefinedProperty.h"
#include "platform/rx/PropertyBase.h"

namespace platform::rx {

class NotifyingObject;

// A property is about to change or has changed. An empty name means every property.
struct PropertyChangeArgs {
  const NotifyingObject* Sender;
  std::string PropertyName;
};

// Base of view models and notifying records: announces property changes by name and offers its
// registered properties for by-name access. Copying gives a new object with no observers and no
// registered properties.
class NotifyingObject : public core::INamedProperties {
 public:
  NotifyingObject();
  NotifyingObject(const NotifyingObject& other);
  NotifyingObject& operator=(const NotifyingObject& other);
  ~NotifyingObject() override;

  core::Event<PropertyChangeArgs>& PropertyChanging() const { return notifier_->Changing; }
  core::Event<PropertyChangeArgs>& PropertyChanged() const { return notifier_->Changed; }

  // Announce a change of any name, also when no stored value changed (for values computed from
  // others).
  void RaiseChanging(std::string_view propertyName) const;
  void RaiseChanged(std::string_view propertyName) const;

  std::vector<core::PropertyDescriptor> Properties() const override;
  std::optional<core::PropertyDescriptor> FindProperty(std::string_view name) const override;
  core::Value GetValue(std::string_view name) const override;
  void SetValue(std::string_view name, const core::Value& value) override;
  core::Connection ObserveChanges(std::string_view name, ChangeHandler handler) const override;

 protected:
  // Stores the value and announces the change, changing then changed, only when it differs
  // from the field by ==: shared references compare by identity, dates by ticks. Returns whether
  // it stored.
  template <class T, class U>
  bool SetAndRaise(T& field, U&& value, std::string_view propertyName) {
    if (field == value) return false;
    RaiseChanging(propertyName);
    field = std::forward<U>(value);
    RaiseChanged(propertyName);
    return true;
  }

  // Offers a value the class keeps itself (a plain field set with SetAndRaise, or a value
  // computed from others) for by-name access; without a setter it is read-only.
  template <class T, class Get, class Set = std::nullptr_t>
  void DefineProperty(std::string name, Get get, Set set = nullptr) {
    defined_.push_back(std::make_unique<DefinedProperty<T, Get, Set>>(
        *this, std::move(name), std::move(get), std::move(set)));
  }

 private:
  friend class PropertyBase;

  // Kept apart so that subscriptions may outlive the object.
  struct Notifier {
    core::Event<PropertyChangeArgs> Changing;
    core::Event<PropertyChangeArgs> Changed;
  };

  void Register(PropertyBase& property);
  PropertyBase* Find(std::string_view name) const;

  std::shared_ptr<Notifier> notifier_;
  std::vector<PropertyBase*> properties_;
  std::vector<std::unique_ptr<PropertyBase>> defined_;
};

}  // namespace platform::rx
