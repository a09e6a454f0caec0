#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/rx/CompleteWhenGone.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// The current value of the owner's named property at once, then the value read anew after each
// change the owner announces for that name, synchronously on the changing thread (or, while a
// value is being delivered on another thread, by that thread right after it). Holds the
// owner weakly: the stream completes when the owner is destroyed, at once for a subscription
// made after that, and read is only called while the owner lives.
template <class T>
Observable<T> ObserveProperty(const NotifyingObject& owner, std::string name,
                              std::function<T()> read) {
  return Observable<T>([changed = owner.PropertyChanged().Weak(), name = std::move(name),
                        read](Observer<T> observer) {
    // Counts the reads asked for and not yet made. One thread at a time reads and delivers;
    // a change announced meanwhile, there or on another thread, makes it read once more, so
    // the last value seen is the property's latest and no lock is held while delivering.
    auto pending = std::make_shared<std::atomic<int>>(0);
    auto emit = [pending, read, observer] {
      if (pending->fetch_add(1) != 0) return;
      for (;;) {
        const int asked = pending->load();
        std::optional<T> value;
        try {
          value.emplace(read());
        } catch (...) {
          pending->store(0);
          observer.OnError(std::current_exception());
          return;
        }
        try {
          observer.OnNext(*value);
        } catch (...) {
          pending->store(0);
          throw;
        }
        if (pending->fetch_sub(asked) == asked) return;
      }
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
