#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/async/TaskCompletionSource.h"
#include "settings/IApiEnvironmentService.h"

namespace velkaro::testing {

// An environment service that hands out a test server's base URL. Restored at once unless told
// to wait, so a test can change it while a client is being built.
class FakeApiEnvironment final : public IApiEnvironmentService {
 public:
  explicit FakeApiEnvironment(std::optional<std::string> baseUrl, bool restored = true);

  // Completes the restore with the base URL given at construction.
  void FinishRestore();

  platform::async::Task<bool> InitializationTask() const override;
  std::optional<std::string> CurrentBaseUrl() const override;
  void Select(std::string_view baseUrl) override;
  platform::core::Event<EnvironmentChangedArgs>& EnvironmentChanged() override { return changed_; }

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> restoredUrl_;
  std::optional<std::string> baseUrl_;
  platform::async::TaskCompletionSource<bool> restored_;
  platform::core::Event<EnvironmentChangedArgs> changed_;
};

}  // namespace velkaro::testing
