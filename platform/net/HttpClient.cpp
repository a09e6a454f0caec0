/*
 * Prepares a request for the handler chain and hands it over. SendAsync resolves a relative URL
 * against the base address, then fills in default header fields, time limit and reply size only
 * where the request has none of its own, so what a caller set on the request wins. Whatever is
 * thrown on the way becomes a failed task.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/HttpClientHandler.h"
#include "platform/net/SecureUrl.h"
#include "platform/net/UrlBuilder.h"

namespace platform::net {

HttpClient::HttpClient() : HttpClient(std::make_shared<HttpClientHandler>()) {}

HttpClient::HttpClient(std::shared_ptr<HttpMessageHandler> handler) : handler_(std::move(handler)) {
  if (!handler_) throw core::ArgumentMissingError("handler");
}

void HttpClient::SetBaseAddress(std::string baseAddress) {
  // Validates the address now rather than at the first request.
  UrlBuilder check(baseAddress);
  // Both checks come before the assignment, so a refused address leaves the previous one in force.
  RequireSecureUrl(baseAddress);
  baseAddress_ = std::move(baseAddress);
}

void HttpClient::SetTimeout(core::TimeSpan timeout) {
  if (timeout <= core::TimeSpan::Zero()) throw core::ArgumentOutOfRangeError("timeout");
  timeout_ = timeout;
}

async::Task<HttpResponse> HttpClient::SendAsync(HttpRequest request,
                                                async::CancellationToken cancellation) const {
  try {
    const std::string& url = request.Url();
    if (!UrlBuilder::IsAbsolute(url)) {
      if (!baseAddress_) {
        throw core::InvalidOperationError("A relative request URL needs a base address.");
      }
      request.SetUrl(UrlBuilder::Combine(*baseAddress_, request.Url()));
    }
    // The copy keeps the request's fields as they were before the loop. Two defaults of one name
    // are thus both added; tested against the growing list, the second would be dropped.
    const HttpHeaders own = request.Headers();
    for (const auto& [name, value] : defaultHeaders_.Fields()) {
      if (!own.Contains(name)) request.Headers().Add(name, value);
    }
    if (!request.Timeout()) request.SetTimeout(timeout_);
    if (!request.MaxReplyBytes() && maxReplyBytes_) request.SetMaxReplyBytes(*maxReplyBytes_);
    auto sent = handler_->SendAsync(std::move(request), std::move(cancellation));
    // The handler chain lives until its send completes, even when the client goes first.
    sent.OnCompleted([handler = handler_] {});
    return sent;
  } catch (...) {
    return async::Task<HttpResponse>::FromError(std::current_exception());
  }
}

}  // namespace platform::net
