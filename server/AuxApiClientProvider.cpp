/*
 * Hands out one token client per environment. A call returns the kept client at once or, finding
 * none, starts a build that waits for the base URL, assembles the client and offers it back under
 * the generation read at the start. An environment change drops the kept client, and the next call
 * builds another.
 */
#include "server/AuxApiClientProvider.h"

#include <cstddef>

#include "platform/net/HttpClientHandler.h"
#include "server/ApiHttpClient.h"
#include "server/AuxApiClientStub.h"
#include "server/EnvironmentBaseUrl.h"
#include "server/ServerApiRoutes.h"

namespace velkaro {
namespace {

// A token reply is a few hundred bytes; anything near this is not one.
constexpr std::size_t MaxTokenReplyBytes = std::size_t{64} << 10;

}  // namespace

AuxApiClientProvider::AuxApiClientProvider(std::shared_ptr<IApiEnvironmentService> environment)
    : environment_(environment ? std::move(environment)
                               : throw platform::core::ArgumentMissingError("environment")) {
  environmentChanged_ = environment_->EnvironmentChanged().Subscribe(
      [this](const EnvironmentChangedArgs& args) { OnEnvironmentChanged(args); });
}

platform::async::Task<std::shared_ptr<IServerAuxApi>> AuxApiClientProvider::GetClientAsync() {
  uint64_t generation = 0;
  // Calls that arrive before the first build ends each start their own; within one generation the
  // last to finish is the one kept.
  if (auto client = client_.Get(generation)) {
    return platform::async::Task<std::shared_ptr<IServerAuxApi>>::FromResult(std::move(client));
  }
  return Build(shared_from_this(), generation);
}

void AuxApiClientProvider::OnEnvironmentChanged(const EnvironmentChangedArgs&) {
  client_.Invalidate();
}

platform::async::Task<std::shared_ptr<IServerAuxApi>> AuxApiClientProvider::Build(
    std::shared_ptr<AuxApiClientProvider> self, uint64_t generation) {
  // The generation was read before this wait, so a change during it makes the Offer below keep
  // nothing, while the caller still gets the client.
  const std::string baseUrl = co_await EnvironmentBaseUrl(self->environment_).ResumeOffMain();
  auto http = ApiHttpClient::Make(std::make_shared<platform::net::HttpClientHandler>(), baseUrl);
  http->SetMaxReplyBytes(MaxTokenReplyBytes);
  std::shared_ptr<IServerAuxApi> client = std::make_shared<AuxApiClientStub>(
      std::move(http), ApiHttpClient::Builder(AuxApiOperations()));
  self->client_.Offer(generation, client);
  co_return client;
}

}  // namespace velkaro
