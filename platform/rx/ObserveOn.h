#pragma once

#include <cstddef>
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
// whatever the scheduler's own ordering. A scheduler that refuses the work ends the stream with
// its error, delivered on the refused thread; what was waiting is dropped.
inline auto ObserveOn(SchedulerPtr scheduler) {
  return [scheduler = std::move(scheduler)]<class T>(const Observable<T>& source) {
    return Observable<T>([source, scheduler](Observer<T> observer) {
      struct State {
        std::mutex Mutex;
        std::deque<std::function<void()>> Queue;
        bool Draining = false;
        bool Disposed = false;
        // Drains begun; tells a refused schedule from an observer failing in an inline drain.
        std::size_t Drains = 0;
      };
      auto state = std::make_shared<State>();
      auto drain = [state] {
        {
          std::lock_guard lock(state->Mutex);
          ++state->Drains;
        }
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
      auto enqueue = [state, scheduler, drain, observer](std::function<void()> item) {
        std::size_t drainsBefore = 0;
        {
          std::lock_guard lock(state->Mutex);
          if (state->Disposed) return;
          state->Queue.push_back(std::move(item));
          if (state->Draining) return;
          state->Draining = true;
          drainsBefore = state->Drains;
        }
        try {
          scheduler->Schedule(drain);
        } catch (...) {
          {
            std::lock_guard lock(state->Mutex);
            if (state->Drains != drainsBefore) throw;
            state->Disposed = true;
            state->Queue.clear();
          }
          observer.OnError(std::current_exception());
        }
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
