#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// The values of all sources as they come, one at a time: a source on another thread waits while
// a value is being delivered. Completes when every source has; the first failure ends it.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return Observable<T>([sources = std::move(sources)](Observer<T> observer) {
    struct State {
      std::recursive_mutex Gate;
      std::size_t Active = 0;
      CompositeDisposable Subscriptions;
    };
    auto state = std::make_shared<State>();
    state->Active = sources.size();
    if (sources.empty()) {
      observer.OnCompleted();
      return Disposable();
    }
    for (const Observable<T>& source : sources) {
      state->Subscriptions.Add(source.Subscribe(
          [state, observer](const T& value) {
            std::lock_guard lock(state->Gate);
            observer.OnNext(value);
          },
          [state, observer](std::exception_ptr error) {
            std::lock_guard lock(state->Gate);
            observer.OnError(error);
          },
          [state, observer] {
            std::lock_guard lock(state->Gate);
            if (--state->Active == 0) observer.OnCompleted();
          }));
    }
    return Disposable([state] { state->Subscriptions.Dispose(); });
  });
}

template <class T, class... Rest>
Observable<T> Merge(const Observable<T>& first, const Rest&... rest) {
  return Merge(std::vector<Observable<T>>{first, Observable<T>(rest)...});
}

}  // namespace platform::rx
