/*
 * Checks how WaitDuration turns a span of 100 ns ticks into the time to wait, with negative spans
 * raised to zero and huge ones cut to a fixed maximum.
 */
#include "platform/async/WaitDuration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace platform::async {
namespace {

using namespace std::chrono_literals;

TEST(WaitDurationTest, NegativeIsNoneAndTheLongestIsACentury) {
  // 36,500 days are about 3.15e18 ns, which a signed 64-bit count can still hold.
  constexpr std::chrono::nanoseconds kCentury = std::chrono::hours(24) * 36'500;
  const struct {
    core::TimeSpan span;
    std::chrono::nanoseconds expected;
  } cases[] = {
      {core::TimeSpan::FromTicks(-1), 0ns},
      {core::TimeSpan::Zero(), 0ns},
      {core::TimeSpan::FromTicks(1), 100ns},
      {core::TimeSpan::FromMilliseconds(1500), 1500ms},
      {core::TimeSpan::FromTicks(std::numeric_limits<int64_t>::max()), kCentury},
  };
  for (const auto& c : cases) EXPECT_EQ(WaitDuration(c.span), c.expected) << c.span.Ticks();
}

}  // namespace
}  // namespace platform::async
