#pragma once

#include <mutex>
#include <string>
#include <utility>

#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObserveProperty.h"
#include "platform/rx/PropertyBase.h"
#include "platform/rx/ValueBoxing.h"

namespace platform::rx {

// A change-notifying property, a member of its owner named as the property: vm.Months.Get(),
// vm.Months.Set(6), vm.Months.Changes().
template <class T>
class Property final : public PropertyBase {
 public:
  Property(NotifyingObject* owner, std::string name, T initial = T{})
      : PropertyBase(*owner, std::move(name)), value_(std::move(initial)) {}

  T Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

  // Stores the value and announces the change only when it differs by == (shared references by
  // identity, dates by ticks); returns whether it stored.
  bool Set(T value) {
    {
      std::lock_guard lock(mutex_);
      if (value_ == value) return false;
    }
    Owner().RaiseChanging(Name());
    {
      std::lock_guard lock(mutex_);
      value_ = std::move(value);
    }
    Owner().RaiseChanged(Name());
    return true;
  }

  // The current value at once, then every change; completes when the owner is destroyed.
  Observable<T> Changes() const {
    return ObserveProperty<T>(Owner(), Name(), [this] { return Get(); });
  }

  std::type_index ValueType() const override { return typeid(T); }
  bool IsWritable() const override { return true; }
  core::Value GetValue() const override { return Box<T>(Get()); }
  void SetValue(const core::Value& value) override { Set(Unbox<T>(value)); }

 private:
  mutable std::mutex mutex_;
  T value_;
};

}  // namespace platform::rx
