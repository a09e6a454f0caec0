#pragma once

#include <functional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/net/HttpClientHandler.h"

namespace velkaro {

// The handler under the authenticated REST client: a request that carries an Authorization
// header goes out with its scheme and the token source's current token; others go out unchanged.
// When the server answers such a request 401, the refused token is reported before the response
// reaches the caller, so the next request asks for a new one; the request is not repeated.
class AuthenticatedMessageHandler final : public platform::net::HttpClientHandler {
 public:
  // Called anew for every request with the header.
  using TokenSource = std::function<platform::async::Task<std::string>()>;
  using TokenRefused = std::function<platform::async::Task<>()>;

  // An empty token source is an ArgumentMissingError; an empty report does nothing.
  explicit AuthenticatedMessageHandler(TokenSource getToken, TokenRefused tokenRefused = {});

  // A failing token source fails the send, and nothing is sent. The handler must live until
  // the send completes, as the HTTP client that holds it sees to.
  platform::async::Task<platform::net::HttpResponse> SendAsync(
      platform::net::HttpRequest request, platform::async::CancellationToken cancellation) override;

 private:
  static platform::async::Task<platform::net::HttpResponse> Send(
      AuthenticatedMessageHandler* self, platform::net::HttpRequest request,
      platform::async::CancellationToken cancellation);

  const TokenSource getToken_;
  const TokenRefused tokenRefused_;
};

}  // namespace velkaro
