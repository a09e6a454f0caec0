/*
 * Forwards the token interface to the REST base class, which does the sending.
 */
#include "server/AuxApiClientStub.h"

namespace velkaro {

AuxApiClientStub::AuxApiClientStub(
    std::shared_ptr<platform::net::HttpClient> client,
    std::shared_ptr<const platform::net::RequestBuilder> requestBuilder)
    : RestClient(std::move(client), std::move(requestBuilder)) {}

std::shared_ptr<platform::net::HttpClient> AuxApiClientStub::Client() const {
  return RestClient::Client();
}

platform::async::Task<TokenReply> AuxApiClientStub::AuxOperation(platform::net::FormFields body) {
  // The string tells the base class which operation to send, so it does not follow a renaming of
  // the method.
  return Invoke<TokenReply>("AuxOperation", body);
}

}  // namespace velkaro
