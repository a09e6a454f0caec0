#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Event.h"
#include "settings/ApiEnvironment.h"
#include "settings/IApiEnvironmentService.h"
#include "settings/IKeyValueStore.h"

namespace velkaro {

// Keeps the chosen environment under "ApiUrl" as its index in Environments(), where the
// notification service reads it too. Construction starts restoring the stored choice on the
// thread pool; a missing, unreadable or out-of-range index restores production. A selection
// made before the restore finishes is kept.
class ApiEnvironmentService final : public IApiEnvironmentService {
 public:
  explicit ApiEnvironmentService(std::shared_ptr<IKeyValueStore> store);

  // The six environments, in the order of ApiEnvironmentList.
  static const std::vector<ApiEnvironment>& Environments();

  platform::async::Task<bool> InitializationTask() const override;
  void SetInitializationTask(platform::async::Task<bool> task);
  std::optional<std::string> CurrentBaseUrl() const override;
  void Select(std::string_view baseUrl) override;
  platform::core::Event<EnvironmentChangedArgs>& EnvironmentChanged() override {
    return environmentChanged_;
  }

 private:
  struct State;

  static platform::async::Task<> Restore(std::shared_ptr<State> state,
                                         platform::async::TaskCompletionSource<bool> done);

  // Shared with the running restore, which may outlive the service.
  std::shared_ptr<State> state_;
  platform::core::Event<EnvironmentChangedArgs> environmentChanged_;
};

}  // namespace velkaro
