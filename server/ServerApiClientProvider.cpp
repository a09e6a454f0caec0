/*
 * Hands out a cached server client and builds one when the cache has none. The generation given to
 * the cache's Get travels through Build, across its await, and returns to the cache with the
 * finished client. An environment change invalidates the cache, so a later call builds for the new
 * base URL.
 */
#include "server/ServerApiClientProvider.h"

#include "server/ApiHttpClient.h"
#include "server/AuthenticatedMessageHandler.h"
#include "server/EnvironmentBaseUrl.h"
#include "server/ServerApiClientStub.h"
#include "server/ServerApiRoutes.h"

namespace velkaro {

// Members are initialised in declaration order, so with both arguments null the error names
// shellState.
ServerApiClientProvider::ServerApiClientProvider(
    std::shared_ptr<IApiEnvironmentService> environment,
    std::shared_ptr<IShellStateService> shellState)
    : shellState_(shellState ? std::move(shellState)
                             : throw platform::core::ArgumentMissingError("shellState")),
      environment_(environment ? std::move(environment)
                               : throw platform::core::ArgumentMissingError("environment")) {
  // Captures a plain this, since no shared_ptr owns the object during construction and
  // shared_from_this would throw.
  environmentChanged_ = environment_->EnvironmentChanged().Subscribe(
      [this](const EnvironmentChangedArgs& args) { OnEnvironmentChanged(args); });
}

platform::async::Task<std::shared_ptr<IServerApi>> ServerApiClientProvider::GetClientAsync() {
  uint64_t generation = 0;
  if (auto client = client_.Get(generation)) {
    return platform::async::Task<std::shared_ptr<IServerApi>>::FromResult(std::move(client));
  }
  // The provider must already be owned by a shared_ptr here; Build holds that reference until it
  // ends.
  return Build(shared_from_this(), generation);
}

void ServerApiClientProvider::OnEnvironmentChanged(const EnvironmentChangedArgs&) {
  client_.Invalidate();
}

platform::async::Task<std::shared_ptr<IServerApi>> ServerApiClientProvider::Build(
    std::shared_ptr<ServerApiClientProvider> self, uint64_t generation) {
  const std::string baseUrl = co_await EnvironmentBaseUrl(self->environment_).ResumeOffMain();
  std::shared_ptr<IServerApi> client =
      std::make_shared<ServerApiClientStub>(AuthenticatedClient(self->shellState_, baseUrl),
                                            ApiHttpClient::Builder(ServerApiOperations()));
  self->client_.Offer(generation, client);
  // The caller gets the client it waited for, whatever the cache does with the offer.
  co_return client;
}

std::shared_ptr<platform::net::HttpClient> ServerApiClientProvider::AuthenticatedClient(
    const std::shared_ptr<IShellStateService>& shellState, const std::string& baseUrl) {
  // The callbacks hold the shell state and not the provider, so a client can outlive its provider.
  auto handler = std::make_shared<AuthenticatedMessageHandler>(
      [shellState] { return shellState->GetAccessTokenAsync(); },
      [shellState] { return shellState->ClearTokenAsync(); });
  auto http = ApiHttpClient::Make(std::move(handler), baseUrl);
  http->DefaultRequestHeaders().Add("Connection", ConnectionOption);
  http->DefaultRequestHeaders().SetConnectionClose(false);
  return http;
}

}  // namespace velkaro
