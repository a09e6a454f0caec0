/*
 * Builds three policies and nests them into one, so that a caller runs every download through a
 * single object.
 */
#include "server/DownloadPolicy.h"

#include <vector>

#include "platform/locator/Locator.h"
#include "platform/net/BulkheadPolicy.h"
#include "platform/net/CircuitBreakerPolicy.h"
#include "platform/net/PolicyWrap.h"
#include "platform/net/RetryPolicy.h"
#include "platform/net/TransientFailure.h"
#include "server/SyncCoordinator.h"

namespace velkaro {

using platform::core::TimeSpan;

std::shared_ptr<platform::net::AsyncPolicy> DownloadPolicy::Create() {
  const auto log = platform::locator::Locator::Current().GetLogger<SyncCoordinator>();
  // The first attempt is followed by at most RetryCount retries, one second apart: 1 + 3 = 4
  // attempts.
  auto retry = std::make_shared<platform::net::RetryPolicy>(
      platform::net::IsTransientFailure, RetryCount, [](int) { return RetryWait; },
      [log](const std::exception_ptr& failure, TimeSpan, int) {
        log->Warn(failure, "A download failed; it is tried again.");
      });
  // Inside the retry, the breaker counts attempts, not downloads: a failed first attempt and two
  // failed retries already make the three failures.
  auto breaker = std::make_shared<platform::net::CircuitBreakerPolicy>(
      platform::net::IsTransientFailure, FailuresBeforeBreaking, BreakDuration,
      [log](const std::exception_ptr& failure, TimeSpan) {
        log->Warn(failure, "The downloads keep failing; they pause for a moment.");
      },
      [log] { log->Info("The downloads go on."); });
  // Three downloads run while 999 wait, so a 1003rd at the same time is refused.
  auto bulkhead =
      std::make_shared<platform::net::BulkheadPolicy>(MaxParallelization, MaxQueuingActions);
  return std::make_shared<platform::net::PolicyWrap>(
      std::vector<std::shared_ptr<platform::net::AsyncPolicy>>{retry, breaker, bulkhead});
}

}  // namespace velkaro
