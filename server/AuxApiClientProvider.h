#pragma once

#include <memory>

#include "platform/core/Connection.h"
#include "server/CachedClient.h"
#include "server/IAuxApiClientProvider.h"
#include "settings/IApiEnvironmentService.h"

namespace velkaro {

// Builds the plain token client on first use, for the environment's base URL, and keeps it
// until the environment changes. Lives in a shared_ptr: a build keeps it alive.
class AuxApiClientProvider final : public IAuxApiClientProvider,
                                   public std::enable_shared_from_this<AuxApiClientProvider> {
 public:
  explicit AuxApiClientProvider(std::shared_ptr<IApiEnvironmentService> environment);

  // Waits for the environment's stored choice; its failure fails the call and keeps nothing.
  platform::async::Task<std::shared_ptr<IServerAuxApi>> GetClientAsync() override;
  void OnEnvironmentChanged(const EnvironmentChangedArgs& args);

 private:
  static platform::async::Task<std::shared_ptr<IServerAuxApi>> Build(
      std::shared_ptr<AuxApiClientProvider> self, uint64_t generation);

  CachedClient<IServerAuxApi> client_;
  std::shared_ptr<IApiEnvironmentService> environment_;
  platform::core::Connection environmentChanged_;
};

}  // namespace velkaro
