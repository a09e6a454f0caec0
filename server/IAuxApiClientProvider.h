#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "server/IServerAuxApi.h"

namespace velkaro {

// Hands out the plain client of the token interface for the chosen environment.
class IAuxApiClientProvider {
 public:
  virtual ~IAuxApiClientProvider() = default;
  virtual platform::async::Task<std::shared_ptr<IServerAuxApi>> GetClientAsync() = 0;
};

}  // namespace velkaro
