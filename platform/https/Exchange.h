#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::https {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

// One request as the transport sends it: the header fields go in their order, after the
// transport's own (Host, and Content-Length when there is a body or the method sends one).
struct ExchangeRequest {
  std::string Method = "GET";
  std::string Url;
  HeaderFields Headers;
  std::string Body;
};

// A whole reply, whatever its status; the header fields as the server sent them, in order.
struct ExchangeReply {
  int StatusCode = 0;
  HeaderFields Headers;
  std::string Body;
};

}  // namespace platform::https
