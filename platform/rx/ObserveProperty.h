#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/rx/CompleteWhenGone.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// The current value of the owner's named property at once, then the value read anew after each
// change the owner announces for that name, synchronously on the changing thread. Holds the
// owner weakly: the stream completes when the owner is destroyed, at once for a subscription
// made after that, and read is only called while the owner lives.
template <class T>
Observable<T> ObserveProperty(const NotifyingObject& owner, std::string name,
                              std::function<T()> read) {
  return Observable<T>([changed = owner.PropertyChanged().Weak(), name = std::move(name),
                        read](Observer<T> observer) {
    // Serialises the first value with changes on other threads, so the last value seen is the
    // property's latest.
    auto gate = std::make_shared<std::recursive_mutex>();
    auto emit = [gate, read, observer] {
      std::lock_guard lock(*gate);
      std::optional<T> value;
      try {
        value.emplace(read());
      } catch (...) {
        observer.OnError(std::current_exception());
        return;
      }
      observer.OnNext(*value);
    };
    core::Connection connection = changed.Subscribe(
        [name, emit](const PropertyChangeArgs& args) {
          if (args.PropertyName == name || args.PropertyName.empty()) emit();
        },
        CompleteWhenGone(observer));
    if (!connection.IsConnected()) return Disposable();
    emit();
    return Disposable(std::move(connection));
  });
}

}  // namespace platform::rx
