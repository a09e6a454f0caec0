#pragma once

#include <memory>

#include "platform/core/TimeSpan.h"
#include "platform/net/AsyncPolicy.h"

namespace velkaro {

// The resilience policy of one synchronisation run's downloads: retries around a circuit breaker
// around a bulkhead. Retry and breaker act on transient failures only, so a refusal of the open
// circuit or of the full bulkhead is not tried again. Made anew for every run, so a run starts
// with a closed circuit and an empty bulkhead; the coordinator's logger tells of each retry and
// of the circuit opening and closing.
class DownloadPolicy {
 public:
  static constexpr int RetryCount = 3;
  static constexpr platform::core::TimeSpan RetryWait =
      platform::core::TimeSpan::FromTicks(platform::core::TimeSpan::TicksPerSecond);
  static constexpr int FailuresBeforeBreaking = 3;
  static constexpr platform::core::TimeSpan BreakDuration =
      platform::core::TimeSpan::FromTicks(platform::core::TimeSpan::TicksPerSecond);
  static constexpr int MaxParallelization = 3;
  static constexpr int MaxQueuingActions = 999;

  DownloadPolicy() = delete;

  static std::shared_ptr<platform::net::AsyncPolicy> Create();
};

}  // namespace velkaro
