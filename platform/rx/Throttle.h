#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IScheduler.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Schedulers.h"

namespace platform::rx {

// Lets a value pass only once the duration has gone by without a newer one; a newer value
// replaces the waiting one. The value is delivered on the scheduler; without one, on the main
// thread when the throttle is made there and on the pool otherwise, never on the timer thread,
// whose work must stay short. When the source completes, a waiting value is delivered at once,
// then completion.
inline auto Throttle(core::TimeSpan duration, SchedulerPtr scheduler = nullptr) {
  if (!scheduler) {
    scheduler = async::MainLoop::IsMainThread() ? Schedulers::MainThread() : Schedulers::TaskPool();
  }
  return [duration, scheduler = std::move(scheduler)]<class T>(const Observable<T>& source) {
    return Observable<T>([source, duration, scheduler](Observer<T> observer) {
      struct State {
        std::mutex Mutex;
        std::optional<T> Pending;
        uint64_t Generation = 0;
        Disposable Timer;
        // Held while delivering, so the timer and the source never deliver at the same time.
        std::recursive_mutex Delivery;
      };
      auto state = std::make_shared<State>();
      auto takePending = [state](std::optional<uint64_t> generation) {
        std::lock_guard lock(state->Mutex);
        std::optional<T> value;
        if (generation && *generation != state->Generation) return value;
        value.swap(state->Pending);
        ++state->Generation;
        return value;
      };
      Disposable upstream = source.Subscribe(
          [state, scheduler, duration, observer, takePending](const T& value) {
            uint64_t generation = 0;
            {
              std::lock_guard lock(state->Mutex);
              state->Pending = value;
              generation = ++state->Generation;
            }
            Disposable scheduled =
                scheduler->ScheduleAfter(duration, [state, observer, takePending, generation] {
                  std::lock_guard delivery(state->Delivery);
                  if (std::optional<T> due = takePending(generation)) observer.OnNext(*due);
                });
            Disposable replaced;
            {
              std::lock_guard lock(state->Mutex);
              replaced = std::exchange(state->Timer, scheduled);
            }
            replaced.Dispose();
          },
          [state, observer, takePending](std::exception_ptr error) {
            std::lock_guard delivery(state->Delivery);
            takePending(std::nullopt);
            observer.OnError(error);
          },
          [state, observer, takePending] {
            std::lock_guard delivery(state->Delivery);
            if (std::optional<T> due = takePending(std::nullopt)) observer.OnNext(*due);
            observer.OnCompleted();
          });
      return Disposable([state, upstream] {
        upstream.Dispose();
        Disposable timerHandle;
        {
          std::lock_guard lock(state->Mutex);
          ++state->Generation;
          state->Pending.reset();
          timerHandle = std::exchange(state->Timer, Disposable());
        }
        timerHandle.Dispose();
      });
    });
  };
}

}  // namespace platform::rx
