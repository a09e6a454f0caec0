#pragma once

#include <string>

#include "platform/core/Error.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpMethod.h"

namespace platform::net {

// A reply whose status is not a success. Its text names the method, the URL without its query
// and the status; it never holds request headers or bodies, so it is safe to log.
class ApiError : public core::Error {
 public:
  ApiError(HttpMethod method, const std::string& url, int statusCode, std::string reasonPhrase,
           HttpHeaders headers, std::string content);

  int StatusCode() const { return statusCode_; }
  const std::string& ReasonPhrase() const { return reasonPhrase_; }
  const HttpHeaders& Headers() const { return headers_; }
  // The reply body as text.
  const std::string& Content() const { return content_; }

 private:
  int statusCode_;
  std::string reasonPhrase_;
  HttpHeaders headers_;
  std::string content_;
};

}  // namespace platform::net
