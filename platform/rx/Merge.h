#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SerialQueue.h"

namespace platform::rx {

// The values of all sources as they come, one at a time and with no lock held: a value that
// comes while another is being delivered is delivered right after it, by the delivering thread.
// Completes when every source has; the first failure ends it.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return Observable<T>([sources = std::move(sources)](Observer<T> observer) {
    struct State {
      std::mutex Mutex;
      std::size_t Active = 0;
      SerialQueue Deliveries;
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
            state->Deliveries.Post([observer, value] { observer.OnNext(value); });
          },
          [state, observer](std::exception_ptr error) {
            state->Deliveries.Post([observer, error] { observer.OnError(error); });
          },
          [state, observer] {
            {
              std::lock_guard lock(state->Mutex);
              if (--state->Active == 0)
                state->Deliveries.Push([observer] { observer.OnCompleted(); });
            }
            state->Deliveries.Drain();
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
