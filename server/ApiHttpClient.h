#pragma once

#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpMessageHandler.h"
#include "platform/net/RequestBuilder.h"

namespace velkaro {

// What both REST client providers build their clients on.
struct ApiHttpClient {
  static constexpr int TimeoutSeconds = 30;

  // An HTTP client over the handler, below the environment's base URL, with the time limit.
  static std::shared_ptr<platform::net::HttpClient> Make(
      std::shared_ptr<platform::net::HttpMessageHandler> handler, const std::string& baseUrl);
  // The request builder of a table of operations, with the server's JSON settings.
  static std::shared_ptr<const platform::net::RequestBuilder> Builder(
      std::vector<platform::net::OperationDescription> operations);
};

}  // namespace velkaro
