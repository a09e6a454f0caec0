/*
 * Raises each unobserved task failure as an event on the shared pool and keeps count of those
 * still on their way. ReportUnobserved counts a failure up before posting it, the posted job
 * counts it down after raising it, and FlushUnobserved sleeps until the count is zero.
 */
#include "platform/async/UnobservedTaskError.h"

#include <condition_variable>
#include <mutex>

#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"

namespace platform::async {
namespace {

struct Pending {
  std::mutex Mutex;
  std::condition_variable Drained;
  int Count = 0;
};

Pending& PendingReports() {
  static auto* pending = new Pending();
  return *pending;
}

}  // namespace

core::Event<UnobservedTaskErrorArgs>& UnobservedTaskError() {
  static auto* event = new core::Event<UnobservedTaskErrorArgs>();
  return *event;
}

void FlushUnobserved() {
  Pending& pending = PendingReports();
  std::unique_lock lock(pending.Mutex);
  pending.Drained.wait(lock, [&] { return pending.Count == 0; });
}

namespace detail {

void ReportUnobserved(std::exception_ptr error) noexcept {
  Pending& pending = PendingReports();
  {
    std::lock_guard lock(pending.Mutex);
    ++pending.Count;
  }
  auto raise = [error = std::move(error)] {
    try {
      UnobservedTaskError().Raise(UnobservedTaskErrorArgs{core::AggregateError({error})});
    } catch (...) {
      // Caught here so that the countdown below still happens; otherwise FlushUnobserved would
      // wait forever.
      ReportUnhandled("UnobservedTaskError", std::current_exception());
    }
    Pending& done = PendingReports();
    std::lock_guard lock(done.Mutex);
    if (--done.Count == 0) done.Drained.notify_all();
  };
  try {
    // Posts a copy, so raise still holds the error if this throws.
    ThreadPool::Shared().Post(raise);
  } catch (...) {
    // Could not reach the pool (out of memory): raise here rather than lose the failure.
    raise();
  }
}

}  // namespace detail

}  // namespace platform::async
