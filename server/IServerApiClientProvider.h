#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "server/IServerApi.h"

namespace velkaro {

// Hands out the client of the server interface for the chosen environment; its every request
// carries the current access token.
class IServerApiClientProvider {
 public:
  virtual ~IServerApiClientProvider() = default;
  virtual platform::async::Task<std::shared_ptr<IServerApi>> GetClientAsync() = 0;
};

}  // namespace velkaro
