#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/TimeSpan.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpMessageHandler.h"

namespace platform::net {

// Sends requests through a handler chain, below a base address, with default header fields
// and a time limit that every request gets.
class HttpClient {
 public:
  // Over a new default network handler.
  HttpClient();
  explicit HttpClient(std::shared_ptr<HttpMessageHandler> handler);

  // Relative request URLs are appended to the base address's path, never replacing it. An address
  // that is not secure (see RequireSecureUrl) throws TransportSecurityError.
  const std::optional<std::string>& BaseAddress() const { return baseAddress_; }
  void SetBaseAddress(std::string baseAddress);

  // Exceeding it ends the request with HttpTimeoutError; 100 seconds unless set.
  core::TimeSpan Timeout() const { return timeout_; }
  void SetTimeout(core::TimeSpan timeout);

  // A larger reply body ends the request with ReplyTooLargeError; the transport's limit unless set.
  const std::optional<std::size_t>& MaxReplyBytes() const { return maxReplyBytes_; }
  void SetMaxReplyBytes(std::size_t bytes) { maxReplyBytes_ = bytes; }

  // Added to every request that does not carry a field of the same name.
  HttpHeaders& DefaultRequestHeaders() { return defaultHeaders_; }
  const HttpHeaders& DefaultRequestHeaders() const { return defaultHeaders_; }

  const std::shared_ptr<HttpMessageHandler>& Handler() const { return handler_; }

  // Any status is a response; failures to get one come as the task's error.
  async::Task<HttpResponse> SendAsync(HttpRequest request,
                                      async::CancellationToken cancellation = {}) const;

 private:
  std::shared_ptr<HttpMessageHandler> handler_;
  std::optional<std::string> baseAddress_;
  core::TimeSpan timeout_ = core::TimeSpan::FromSeconds(100);
  std::optional<std::size_t> maxReplyBytes_;
  HttpHeaders defaultHeaders_;
};

}  // namespace platform::net
