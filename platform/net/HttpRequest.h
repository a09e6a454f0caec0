#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/TimeSpan.h"
#include "platform/net/AuthenticationHeaderValue.h"
#include "platform/net/HttpContent.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpMethod.h"

namespace platform::net {

// One HTTP request as it travels down the handler chain.
class HttpRequest {
 public:
  HttpRequest(HttpMethod method, std::string url);

  HttpMethod Method() const { return method_; }
  // Absolute, or relative to the client's base address until the client resolves it.
  const std::string& Url() const { return url_; }
  void SetUrl(std::string url) { url_ = std::move(url); }

  HttpHeaders& Headers() { return headers_; }
  const HttpHeaders& Headers() const { return headers_; }

  std::optional<AuthenticationHeaderValue> Authorization() const;
  void SetAuthorization(const AuthenticationHeaderValue& value);

  const std::optional<HttpContent>& Content() const { return content_; }
  void SetContent(HttpContent content) { content_ = std::move(content); }

  // The limit of the whole exchange; the client sets its own when the request has none.
  std::optional<core::TimeSpan> Timeout() const { return timeout_; }
  void SetTimeout(core::TimeSpan timeout) { timeout_ = timeout; }

  // The largest reply body taken; the client sets its own when the request has none, and the
  // transport never takes more than its own limit.
  std::optional<std::size_t> MaxReplyBytes() const { return maxReplyBytes_; }
  void SetMaxReplyBytes(std::size_t bytes) { maxReplyBytes_ = bytes; }

 private:
  HttpMethod method_;
  std::string url_;
  HttpHeaders headers_;
  std::optional<HttpContent> content_;
  std::optional<core::TimeSpan> timeout_;
  std::optional<std::size_t> maxReplyBytes_;
};

}  // namespace platform::net
