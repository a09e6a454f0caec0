/*
 * Runs an action in a loop until it succeeds, fails in a way that is not handled, or has used up
 * its retries.
 */
#include "platform/net/RetryPolicy.h"

#include "platform/async/Delay.h"
#include "platform/core/Error.h"

namespace platform::net {

RetryPolicy::RetryPolicy(FailurePredicate handles, int retryCount, WaitFunction wait,
                         RetryHandler onRetry) {
  if (!handles) throw core::ArgumentMissingError("handles");
  if (!wait) throw core::ArgumentMissingError("wait");
  if (retryCount < 0) throw core::ArgumentOutOfRangeError("retryCount");
  settings_ = std::make_shared<const Settings>(
      Settings{std::move(handles), retryCount, std::move(wait), std::move(onRetry)});
}

async::Task<> RetryPolicy::ExecuteCoreAsync(Action action) {
  return Run(settings_, std::move(action));
}

// Static, with the settings passed by shared pointer, so a run that is still waiting does not
// depend on the policy object's lifetime.
async::Task<> RetryPolicy::Run(std::shared_ptr<const Settings> settings, Action action) {
  for (int attempt = 1;; ++attempt) {
    // Kept outside the handler because co_await is not allowed inside a catch block, and the wait
    // comes later.
    std::exception_ptr failure;
    try {
      co_await action().ResumeOffMain();
      co_return;
    } catch (...) {
      failure = std::current_exception();
    }
    // With RetryCount 2 the failures of attempts 1 and 2 are retried and the third is rethrown,
    // since 3 > 2. A count of 0 runs the action once.
    if (attempt > settings->RetryCount || !settings->Handles(failure)) {
      std::rethrow_exception(failure);
    }
    const core::TimeSpan wait = settings->Wait(attempt);
    if (settings->OnRetry) settings->OnRetry(failure, wait, attempt);
    co_await async::Delay(wait).ResumeOffMain();
  }
}

}  // namespace platform::net
