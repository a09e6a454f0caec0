#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace platform::net {

// One link of a client's handler chain: takes a request and produces its response. Every
// status is a response; only failures to get one are errors.
class HttpMessageHandler {
 public:
  virtual ~HttpMessageHandler() = default;
  virtual async::Task<HttpResponse> SendAsync(HttpRequest request,
                                              async::CancellationToken cancellation) = 0;
};

}  // namespace platform::net
