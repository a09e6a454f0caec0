#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/rx/IScheduler.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// Delivers values, completion and failure on the scheduler, in their order and one at a time,
// whatever the scheduler's own ordering.
inline auto ObserveOn(SchedulerPtr scheduler) {
  return [scheduler = std::move(scheduler)]<class T>(const Observable<T>& source) {
    return Observable<T>([source, scheduler](Observer<T> observer) {
      struct State {
        std::mutex Mutex;
        std::deque<std::function<void()>> Queue;
        bool Draining = false;
        bool Disposed = false;
      };
      auto state = std::make_shared<State>();
      auto drain = [state] {
        for (;;) {
          std::function<void()> next;
          {
            std::lock_guard lock(state->Mutex);
            if (state->Queue.empty() || state->Disposed) {
              state->Draining = false;
              state->Queue.clear();
              return;
            }
            next = std::move(state->Queue.front());
            state->Queue.pop_front();
          }
          next();
        }
      };
      auto enqueue = [state, scheduler, drain](std::function<void()> item) {
        {
          std::lock_guard lock(state->Mutex);
          if (state->Disposed) return;
          state->Queue.push_back(std::move(item));
          if (state->Draining) return;
          state->Draining = true;
        }
        scheduler->Schedule(drain);
      };
      Disposable upstream = source.Subscribe(
          [enqueue, observer](const T& value) {
            enqueue([observer, value] { observer.OnNext(value); });
          },
          [enqueue, observer](std::exception_ptr error) {
            enqueue([observer, error] { observer.OnError(error); });
          },
          [enqueue, observer] { enqueue([observer] { observer.OnCompleted(); }); });
      return Disposable([state, upstream] {
        upstream.Dispose();
        std::lock_guard lock(state->Mutex);
        state->Disposed = true;
      });
    });
  };
}

}  // namespace platform::rx
