/*
 * Builds the HTTP client and the request builder for REST calls, both new on each call, so they
 * are shared only by passing the pointer on.
 */
#include "server/ApiHttpClient.h"

#include "server/ServerJsonSettings.h"

namespace velkaro {

std::shared_ptr<platform::net::HttpClient> ApiHttpClient::Make(
    std::shared_ptr<platform::net::HttpMessageHandler> handler, const std::string& baseUrl) {
  auto client = std::make_shared<platform::net::HttpClient>(std::move(handler));
  client->SetBaseAddress(baseUrl);
  client->SetTimeout(platform::core::TimeSpan::FromSeconds(TimeoutSeconds));
  return client;
}

std::shared_ptr<const platform::net::RequestBuilder> ApiHttpClient::Builder(
    std::vector<platform::net::OperationDescription> operations) {
  // Held as const, so those sharing the builder cannot alter it through this pointer.
  return std::make_shared<const platform::net::RequestBuilder>(
      std::move(operations), platform::net::RestSettings{ServerJsonSettings()});
}

}  // namespace velkaro
