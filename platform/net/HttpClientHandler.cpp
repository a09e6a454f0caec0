/*
 * Turns the transport's callback into a task. SendAsync starts the transfer, and its completion
 * posts the outcome to the thread pool, where the task source is settled. A cancellation token is
 * tied to the transfer by the id that Start returns, so it is connected only after the start has
 * succeeded.
 */
#include "platform/net/HttpClientHandler.h"

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/net/HttpErrors.h"

namespace platform::net {

HttpClientHandler::HttpClientHandler() : HttpClientHandler(CurlTransport::Default()) {}

HttpClientHandler::HttpClientHandler(std::shared_ptr<CurlTransport> transport)
    : transport_(std::move(transport)) {
  if (!transport_) throw core::ArgumentMissingError("transport");
}

async::Task<HttpResponse> HttpClientHandler::SendAsync(HttpRequest request,
                                                       async::CancellationToken cancellation) {
  if (cancellation.IsCancelled())
    return async::Task<HttpResponse>::FromError(RequestCanceledError());
  // The completion captures a copy of the source while the task is taken from the original, so
  // this relies on copies sharing one state.
  async::TaskCompletionSource<HttpResponse> source;
  uint64_t id = 0;
  try {
    id = transport_->Start(
        request, [source](std::exception_ptr error, HttpResponse response) mutable {
          // Completing here would run the awaiting code on the I/O thread and hold up every
          // other transfer.
          async::ThreadPool::Shared().Post(
              [source, error = std::move(error), response = std::move(response)]() mutable {
                if (error) {
                  std::move(source).TrySetError(std::move(error));
                } else {
                  std::move(source).TrySetResult(std::move(response));
                }
              });
        });
  } catch (...) {
    return async::Task<HttpResponse>::FromError(std::current_exception());
  }
  async::Task<HttpResponse> task = source.GetTask();
  if (cancellation.CanBeCancelled()) {
    // Disconnected once the task completes, so a token that outlives the request stops referring
    // to it. The callback holds the transport itself, not this handler, which may be gone by then.
    auto registration = std::make_shared<core::Connection>(
        cancellation.Register([transport = transport_, id] { transport->Cancel(id); }));
    task.OnCompleted([registration] { registration->Disconnect(); });
  }
  return task;
}

}  // namespace platform::net
