/*
 * Fills in the access token on requests that already carry an authorization header, sends them on,
 * and reports a 401 to an optional callback before the caller gets the response.
 */
#include "server/AuthenticatedMessageHandler.h"

#include "platform/core/Error.h"
#include "platform/locator/Locator.h"

namespace velkaro {

using platform::net::HttpRequest;
using platform::net::HttpResponse;

AuthenticatedMessageHandler::AuthenticatedMessageHandler(TokenSource getToken,
                                                         TokenRefused tokenRefused)
    : getToken_(getToken ? std::move(getToken)
                         : throw platform::core::ArgumentMissingError("getToken")),
      tokenRefused_(std::move(tokenRefused)) {}

platform::async::Task<HttpResponse> AuthenticatedMessageHandler::SendAsync(
    HttpRequest request, platform::async::CancellationToken cancellation) {
  return Send(this, std::move(request), std::move(cancellation));
}

// The coroutine holds self as a bare pointer, so the handler must outlive the returned task.
platform::async::Task<HttpResponse> AuthenticatedMessageHandler::Send(
    AuthenticatedMessageHandler* self, HttpRequest request,
    platform::async::CancellationToken cancellation) {
  // The header acts as a marker: its scheme is kept and its value replaced, while a request
  // without one goes out unchanged.
  const auto authorization = request.Authorization();
  if (authorization) {
    std::string token = co_await self->getToken_().ResumeOffMain();
    request.SetAuthorization(
        platform::net::AuthenticationHeaderValue(authorization->Scheme(), std::move(token)));
  }
  HttpResponse response =
      co_await self->HttpClientHandler::SendAsync(std::move(request), std::move(cancellation))
          .ResumeOffMain();
  // A 401 counts as a refused token only if one was sent. The request is not repeated.
  if (authorization && response.StatusCode == 401 && self->tokenRefused_) {
    try {
      co_await self->tokenRefused_().ResumeOffMain();
    } catch (const std::exception& error) {
      // The caller still gets the 401, which says what matters.
      platform::locator::Locator::Current().GetLogger<AuthenticatedMessageHandler>()->Warn(
          error, "A refused access token could not be dropped.");
    }
  }
  co_return response;
}

}  // namespace velkaro
