#pragma once

#include <memory>

#include "platform/net/CurlTransport.h"
#include "platform/net/HttpMessageHandler.h"

namespace platform::net {

// The default handler, which sends requests over the network. Handlers that add to a request
// derive from it and call its SendAsync. The returned task completes on a pool thread, never
// on the main thread or the transport's I/O thread.
class HttpClientHandler : public HttpMessageHandler {
 public:
  // Over the process-wide transport.
  HttpClientHandler();
  explicit HttpClientHandler(std::shared_ptr<CurlTransport> transport);

  // Fails with HttpRequestError, HttpTimeoutError or RequestCanceledError.
  async::Task<HttpResponse> SendAsync(HttpRequest request,
                                      async::CancellationToken cancellation) override;

 private:
  std::shared_ptr<CurlTransport> transport_;
};

}  // namespace platform::net
