#pragma once

#include <string>

#include "platform/net/UrlEncoding.h"

namespace platform::net {

// A request body: its bytes and its media type.
struct HttpContent {
  std::string Bytes;
  std::string ContentType;

  static HttpContent Json(std::string utf8Text);
  static HttpContent FormUrlEncoded(const FormFields& fields);
  static HttpContent Text(std::string utf8Text, std::string mediaType = "text/plain");

  bool operator==(const HttpContent&) const = default;
};

}  // namespace platform::net
