#pragma once

#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "server/CachedClient.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "settings/IApiEnvironmentService.h"

namespace velkaro {

// Builds the authenticated server client on first use, for the environment's base URL, and keeps
// it until the environment changes. Each request asks the shell state for the current token; a
// token the server refuses is cleared there. Lives in a shared_ptr: a build keeps it alive.
class ServerApiClientProvider final : public IServerApiClientProvider,
                                      public std::enable_shared_from_this<ServerApiClientProvider> {
 public:
  // The header text the connection options get, so connections are kept and reused.
  static constexpr const char* ConnectionOption = "keep-alive";

  ServerApiClientProvider(std::shared_ptr<IApiEnvironmentService> environment,
                          std::shared_ptr<IShellStateService> shellState);

  // Waits for the environment's stored choice; its failure fails the call and keeps nothing.
  platform::async::Task<std::shared_ptr<IServerApi>> GetClientAsync() override;
  void OnEnvironmentChanged(const EnvironmentChangedArgs& args);

 private:
  static platform::async::Task<std::shared_ptr<IServerApi>> Build(
      std::shared_ptr<ServerApiClientProvider> self, uint64_t generation);
  // Every request with the token of the moment; a refused token is cleared.
  static std::shared_ptr<platform::net::HttpClient> AuthenticatedClient(
      const std::shared_ptr<IShellStateService>& shellState, const std::string& baseUrl);

  std::shared_ptr<IShellStateService> shellState_;
  CachedClient<IServerApi> client_;
  std::shared_ptr<IApiEnvironmentService> environment_;
  platform::core::Connection environmentChanged_;
};

}  // namespace velkaro
