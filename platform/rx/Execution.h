#pragma once

#include <functional>
#include <utility>

#include "platform/async/Task.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// One execution of a command, started when subscribed or awaited. Subscribers get the result,
// or the failure, on the command's output scheduler; awaiting resumes like any task await and
// never needs the output scheduler, so a thread blocked on it cannot deadlock that scheduler.
template <class R>
class Execution final : public Observable<R> {
 public:
  using StartFn = std::function<async::Task<R>()>;

  Execution(typename Observable<R>::SubscribeFn subscribe, StartFn start)
      : Observable<R>(std::move(subscribe)), start_(std::move(start)) {}

  // Starts the execution; the task completes on the thread that completes the body.
  async::Task<R> Start() const { return start_(); }
  // Starts the execution with nobody waiting for it: its result and failure reach the command's
  // streams alone. Gives the task back, for whoever only wants to know when it ends.
  async::Task<R> Launch() const {
    const async::Task<R> task = Start();
    // The command has published the failure already.
    task.OnCompleted([task] { static_cast<void>(task.Error()); });
    return task;
  }
  auto operator co_await() const { return Start().operator co_await(); }

 private:
  StartFn start_;
};

}  // namespace platform::rx
