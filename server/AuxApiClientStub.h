/*
 * Declares a REST client that is also the token interface, so its users can hold it by the
 * interface alone and leave the sending to the base class.
 */
#pragma once

#include <memory>

#include "platform/net/RequestBuilder.h"
#include "platform/net/RestClient.h"
#include "server/IServerAuxApi.h"

namespace velkaro {

// The client of IServerAuxApi, built like ServerApiClientStub.
class AuxApiClientStub final : public platform::net::RestClient, public IServerAuxApi {
 public:
  AuxApiClientStub(std::shared_ptr<platform::net::HttpClient> client,
                   std::shared_ptr<const platform::net::RequestBuilder> requestBuilder);

  std::shared_ptr<platform::net::HttpClient> Client() const override;
  platform::async::Task<TokenReply> AuxOperation(platform::net::FormFields body) override;
};

}  // namespace velkaro
