/*
 * Drops a client and the test's own handler pointer while a send is pending, and checks that the
 * handler lives until the send ends and no longer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpMessageHandler.h"

namespace platform::net {
namespace {

// A handler whose sends complete only when the test says so.
class PendingHandler final : public HttpMessageHandler {
 public:
  async::Task<HttpResponse> SendAsync(HttpRequest, async::CancellationToken) override {
    return pending.GetTask();
  }
  async::TaskCompletionSource<HttpResponse> pending;
};

TEST(HttpClientLifetimeTest, HandlerChainOutlivesAClientDroppedDuringASend) {
  auto handler = std::make_shared<PendingHandler>();
  // Observes the handler without keeping it alive.
  const std::weak_ptr<PendingHandler> watched = handler;
  auto client = std::make_unique<HttpClient>(handler);
  const auto sent = client->SendAsync(HttpRequest(HttpMethod::Get, "https://127.0.0.1/a"), {});
  // A copy of the source still completes the same task, so the test can finish the send after
  // giving up its handler pointer.
  auto completion = handler->pending;
  handler.reset();
  client.reset();

  EXPECT_FALSE(watched.expired());  // still sending
  completion.SetResult(HttpResponse());
  async::Wait(sent);
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace platform::net
