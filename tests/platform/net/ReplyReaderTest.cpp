/*
 * Checks that a reply parsed by a ReplyReader reaches the one coroutine awaiting it without being
 * copied, with the response task completed from another thread.
 */
#include "platform/net/ReplyReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "CountedReply.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"

namespace platform::net::tests {
namespace {

TEST(ReplyReaderTest, AReplyReadForItsOnlyAwaiterIsHandedOverWithoutACopy) {
  const ReplyReader reader(HttpMethod::Get, "https://h/items",
                           std::make_shared<const json::JsonSerializer>());
  async::TaskCompletionSource<HttpResponse> response;
  const async::Task<std::size_t> counted =
      CountItems(reader.ReadWhenDone<CountedReply>(response.GetTask()));
  // The counter is static, so it is reset before the response arrives; a copy made while the reply
  // is read or handed on would show in the last check.
  CountedReply::Copies = 0;
  std::thread([&] {
    std::move(response).TrySetResult(HttpResponse{200, "OK", {}, R"({"items":[1,2,3]})"});
  }).join();

  EXPECT_EQ(async::Wait(counted), 3U);
  EXPECT_EQ(CountedReply::Copies, 0);
}

}  // namespace
}  // namespace platform::net::tests
