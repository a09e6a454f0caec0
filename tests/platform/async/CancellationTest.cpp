#include "platform/async/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::async {
namespace {

TEST(CancellationTest, CallbacksRunOnceInOrderAndLateRegistrationsRunAtOnce) {
  CancellationTokenSource source;
  const CancellationToken token = source.Token();
  std::vector<std::string> calls;
  const auto first = token.Register([&] { calls.push_back("first"); });
  auto dropped = token.Register([&] { calls.push_back("dropped"); });
  const auto second = token.Register([&] { calls.push_back("second"); });
  dropped.Disconnect();
  EXPECT_FALSE(token.IsCancelled());

  source.Cancel();
  source.Cancel();
  EXPECT_TRUE(token.IsCancelled());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  const auto late = token.Register([&] { calls.push_back("late"); });
  EXPECT_EQ(calls.back(), "late");
}

TEST(CancellationTest, ADefaultTokenIsNeverCancelled) {
  const CancellationToken none;
  EXPECT_FALSE(none.CanBeCancelled());
  EXPECT_FALSE(none.IsCancelled());
  EXPECT_FALSE(none.Register([] { ADD_FAILURE(); }).IsConnected());
}

}  // namespace
}  // namespace platform::async
