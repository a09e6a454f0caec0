#pragma once

#include <atomic>
#include <memory>

#include "server/IServerApiClientProvider.h"

namespace velkaro::testing {

// Hands out one given client, a scripted or a real one, and counts the requests for it. Without
// a client every request fails with InvalidOperationError.
class FakeServerApiClientProvider final : public IServerApiClientProvider {
 public:
  explicit FakeServerApiClientProvider(std::shared_ptr<IServerApi> api);

  int ClientRequests() const { return requests_; }

  platform::async::Task<std::shared_ptr<IServerApi>> GetClientAsync() override;

 private:
  std::shared_ptr<IServerApi> api_;
  std::atomic<int> requests_{0};
};

}  // namespace velkaro::testing
