#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <ranges>
#include <utility>

#include "platform/core/Event.h"
#include "platform/rx/CompleteWhenGone.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// One value, then completion.
template <class T>
Observable<T> Return(T value) {
  return Observable<T>([value = std::move(value)](Observer<T> observer) {
    observer.OnNext(value);
    observer.OnCompleted();
    return Disposable();
  });
}

// Completion without a value.
template <class T>
Observable<T> Empty() {
  return Observable<T>([](Observer<T> observer) {
    observer.OnCompleted();
    return Disposable();
  });
}

// The failure at once.
template <class T>
Observable<T> Throw(std::exception_ptr error) {
  return Observable<T>([error](Observer<T> observer) {
    observer.OnError(error);
    return Disposable();
  });
}

// The items of the sequence one by one on the subscribing thread, evaluated anew for each
// subscription, then completion. A failure while evaluating ends the stream with it; a failure of
// the subscriber's own handler reaches the caller, as in the operators.
template <std::ranges::input_range R>
auto FromRange(R range) {
  using T = std::ranges::range_value_t<R>;
  // Shared because views that own their container can only be moved.
  auto shared = std::make_shared<R>(std::move(range));
  return Observable<T>([shared](Observer<T> observer) {
    std::optional<std::ranges::iterator_t<R>> position;
    std::optional<T> item;
    for (;;) {
      try {
        if (position) {
          ++*position;
        } else {
          position.emplace(std::ranges::begin(*shared));
        }
        if (*position == std::ranges::end(*shared)) break;
        item.emplace(**position);
      } catch (...) {
        observer.OnError(std::current_exception());
        return Disposable();
      }
      observer.OnNext(*item);
    }
    observer.OnCompleted();
    return Disposable();
  });
}

// Every raise of the event, on the raising thread, for as long as the subscription lasts. Holds
// the event weakly: the stream completes when the event is destroyed, at once for a subscription
// made after that.
template <class Args>
Observable<Args> FromEvent(const core::Event<Args>& event) {
  return Observable<Args>([event = event.Weak()](Observer<Args> observer) {
    return Disposable(event.Subscribe([observer](const Args& args) { observer.OnNext(args); },
                                      CompleteWhenGone(observer)));
  });
}

}  // namespace platform::rx
