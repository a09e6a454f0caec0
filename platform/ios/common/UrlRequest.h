#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ios/common/Url.h"

namespace platform::ios {

// A request as a data task sends it. GET with no body and no header fields until set.
class MutableUrlRequest {
 public:
  explicit MutableUrlRequest(Url url) : url_(std::move(url)) {}

  const Url& GetUrl() const { return url_; }
  const std::string& HttpMethod() const { return method_; }
  void SetHttpMethod(std::string method) { method_ = std::move(method); }
  const std::string& HttpBody() const { return body_; }
  void SetHttpBody(std::string bytes) { body_ = std::move(bytes); }
  // Adds a field after those already added, also when one of that name exists.
  void AddValue(std::string value, std::string field) {
    headers_.emplace_back(std::move(field), std::move(value));
  }
  const std::vector<std::pair<std::string, std::string>>& HeaderFields() const { return headers_; }

 private:
  Url url_;
  std::string method_ = "GET";
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace platform::ios
