#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Error.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ObserveProperty.h"
#include "platform/rx/PropertyBase.h"
#include "platform/rx/ValueBoxing.h"

namespace platform::rx {

// A read-only notifying property whose values come from an observable: absent before its first
// value, then the latest one.
template <class T>
class OutputProperty final : public PropertyBase {
 public:
  OutputProperty(NotifyingObject* owner, std::string name)
      : PropertyBase(*owner, std::move(name)) {}

  std::optional<T> Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

  // The current value (absent before the first) at once, then every change; completes when the
  // owner is destroyed.
  Observable<std::optional<T>> Changes() const {
    return ObserveProperty<std::optional<T>>(Owner(), Name(), [this] { return Get(); });
  }

  // Takes each value of the source, announcing a change when it differs from the stored one,
  // until the returned handle is disposed or the property is destroyed. A failure of the source
  // is reported as unobserved; the value stays.
  Disposable Follow(const Observable<T>& source) {
    Disposable subscription =
        source.Subscribe([this](const T& value) { Store(value); },
                         [name = Name()](std::exception_ptr error) {
                           ReportUnobservedError(error, "output property " + name);
                         });
    follows_.Add(subscription);
    return subscription;
  }

  std::type_index ValueType() const override { return typeid(std::optional<T>); }
  bool IsWritable() const override { return false; }
  core::Value GetValue() const override { return Box<std::optional<T>>(Get()); }
  void SetValue(const core::Value&) override {
    throw core::InvalidOperationError("Property " + Name() + " is read-only.");
  }

 private:
  void Store(const T& value) {
    {
      std::lock_guard lock(mutex_);
      if (value_ == value) return;
    }
    Owner().RaiseChanging(Name());
    {
      std::lock_guard lock(mutex_);
      value_ = value;
    }
    Owner().RaiseChanged(Name());
  }

  mutable std::mutex mutex_;
  std::optional<T> value_;
  CompositeDisposable follows_;
};

// source | ToProperty(vm.Title): the property follows the source; gives the subscription.
template <class T>
auto ToProperty(OutputProperty<T>& property) {
  return [&property](const Observable<T>& source) { return property.Follow(source); };
}

}  // namespace platform::rx
