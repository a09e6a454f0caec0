#pragma once

#include <string>

#include "platform/net/HttpHeaders.h"

namespace platform::net {

// A reply as received: status line, header fields in order, body bytes.
struct HttpResponse {
  int StatusCode = 0;
  std::string ReasonPhrase;
  HttpHeaders Headers;
  std::string Body;

  // The body read as UTF-8 text.
  const std::string& Text() const { return Body; }
  bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
};

}  // namespace platform::net
