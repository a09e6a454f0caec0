/*
 * Checks how cancelling a source reaches the callbacks registered through its token. Callbacks
 * registered earlier run inside Cancel, later ones inside Register, and an exception from either
 * goes to UnhandledError instead of the caller. Everything happens on the calling thread, so the
 * recorded calls can be compared straight away.
 */
#include "platform/async/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/UnhandledError.h"

namespace platform::async {
namespace {

TEST(CancellationTest, CallbacksRunOnceInOrderAndLateRegistrationsRunAtOnce) {
  CancellationTokenSource source;
  const CancellationToken token = source.Token();
  std::vector<std::string> calls;
  const auto first = token.Register([&] { calls.push_back("first"); });
  auto dropped = token.Register([&] { calls.push_back("dropped"); });
  const auto second = token.Register([&] { calls.push_back("second"); });
  // Leaves the middle of the list before the cancel, so its neighbours must still run, in their
  // order.
  dropped.Disconnect();
  EXPECT_FALSE(token.IsCancelled());

  source.Cancel();
  // Has nothing left to run; repeating the callbacks would make four entries instead of two.
  source.Cancel();
  EXPECT_TRUE(token.IsCancelled());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  const auto late = token.Register([&] { calls.push_back("late"); });
  EXPECT_EQ(calls.back(), "late");
}

TEST(CancellationTest, AThrowingCallbackIsReportedAndTheOthersStillRun) {
  std::vector<std::string> reported;
  const auto reports = UnhandledError().Subscribe(
      [&](const UnhandledErrorArgs& args) { reported.push_back(core::MessageOf(args.Error)); });
  const auto throwing = [] { throw std::runtime_error("callback failed"); };
  CancellationTokenSource source;
  const CancellationToken token = source.Token();
  std::vector<std::string> calls;
  // Registered ahead of the recording callback, so a throw that stopped the run would leave the
  // calls empty.
  const auto failing = token.Register(throwing);
  const auto after = token.Register([&] { calls.push_back("after"); });

  EXPECT_NO_THROW(source.Cancel());
  // Registered after cancellation, so run at once: the same rule holds.
  EXPECT_NO_THROW(token.Register(throwing).Disconnect());

  EXPECT_EQ(calls, std::vector<std::string>{"after"});
  // One report comes from Cancel, the other from the late registration.
  EXPECT_EQ(reported, (std::vector<std::string>{"callback failed", "callback failed"}));
}

TEST(CancellationTest, ADefaultTokenIsNeverCancelled) {
  const CancellationToken none;
  EXPECT_FALSE(none.CanBeCancelled());
  EXPECT_FALSE(none.IsCancelled());
  // No source can ever trigger this callback, so nothing is kept and the returned connection is
  // not connected.
  EXPECT_FALSE(none.Register([] { ADD_FAILURE(); }).IsConnected());
}

}  // namespace
}  // namespace platform::async
