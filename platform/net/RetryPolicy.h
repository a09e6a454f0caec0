#pragma once

#include <functional>

#include "platform/core/TimeSpan.h"
#include "platform/net/AsyncPolicy.h"

namespace platform::net {

// Runs the action again after a handled failure, waiting before each new attempt on the
// current clock; after the last retry the failure passes to the caller.
class RetryPolicy final : public AsyncPolicy {
 public:
  // attempt counts the retries from 1.
  using WaitFunction = std::function<core::TimeSpan(int attempt)>;
  using RetryHandler =
      std::function<void(const std::exception_ptr& failure, core::TimeSpan wait, int attempt)>;

  RetryPolicy(FailurePredicate handles, int retryCount, WaitFunction wait,
              RetryHandler onRetry = {});

  async::Task<> ExecuteCoreAsync(Action action) override;

 private:
  struct Settings {
    FailurePredicate Handles;
    int RetryCount;
    WaitFunction Wait;
    RetryHandler OnRetry;
  };
  static async::Task<> Run(std::shared_ptr<const Settings> settings, Action action);

  std::shared_ptr<const Settings> settings_;
};

}  // namespace platform::net
