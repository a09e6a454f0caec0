/*
 * Keeps the authorization as an ordinary header field, not a member of its own: it is parsed on
 * every read, and setting it replaces any earlier one.
 */
#include "platform/net/HttpRequest.h"

namespace platform::net {

HttpRequest::HttpRequest(HttpMethod method, std::string url)
    : method_(method), url_(std::move(url)) {}

std::optional<AuthenticationHeaderValue> HttpRequest::Authorization() const {
  const auto text = headers_.Get("Authorization");
  if (!text) return std::nullopt;
  return AuthenticationHeaderValue::Parse(*text);
}

void HttpRequest::SetAuthorization(const AuthenticationHeaderValue& value) {
  headers_.Set("Authorization", value.ToString());
}

}  // namespace platform::net
