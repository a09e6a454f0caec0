#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "settings/EnvironmentChangedArgs.h"

namespace velkaro {

// The chosen server environment: restored at start, changed by the user, announced to the
// clients that call the server.
class IApiEnvironmentService {
 public:
  virtual ~IApiEnvironmentService() = default;

  // Completes with true once the stored choice has been restored.
  virtual platform::async::Task<bool> InitializationTask() const = 0;
  // None until the stored choice has been restored or an environment was selected.
  virtual std::optional<std::string> CurrentBaseUrl() const = 0;
  // Makes the environment with this base URL current (production when none has it), stores the
  // choice and raises EnvironmentChanged, also when the environment stays the same.
  virtual void Select(std::string_view baseUrl) = 0;
  virtual platform::core::Event<EnvironmentChangedArgs>& EnvironmentChanged() = 0;
};

}  // namespace velkaro
