/*
 * Tests a clock time paired with its offset from UTC: reading the current time, comparing,
 * arithmetic, conversion and the rejection of bad offsets. Equality, order and subtraction work on
 * the UTC instant, while adding a span moves the clock time and keeps the offset. Where a result
 * depends on the local zone or the current time, a TimeOverride is set up first and must stay in
 * scope for the rest of the test.
 */
#include "platform/core/DateTimeOffset.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace platform::core {
namespace {

using testing::Hours;
using testing::TimeOverride;

TEST(DateTimeOffsetTest, NowCarriesTheLocalOffset) {
  TimeOverride time(TimeZone::Fixed(Hours(2)));
  time.Clock().SetUtcNow(DateTime(2021, 6, 30, 8, 0, 0));

  const DateTimeOffset now = DateTimeOffset::Now();
  EXPECT_EQ(now.DateTime(), DateTime(2021, 6, 30, 10, 0, 0));
  // The offset already places the clock time, so it has no kind; UtcDateTime and LocalDateTime do
  // set one.
  EXPECT_EQ(now.DateTime().Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(now.Offset(), Hours(2));
  EXPECT_EQ(now.UtcDateTime(), DateTime(2021, 6, 30, 8, 0, 0));
  EXPECT_EQ(now.UtcDateTime().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(now.LocalDateTime().Kind(), DateTimeKind::Local);
  // One instant seen at two offsets compares equal. This also needs the test clock to stand still
  // between the two reads.
  EXPECT_EQ(now, DateTimeOffset::UtcNow());
  EXPECT_EQ(DateTimeOffset::UtcNow().Offset(), TimeSpan::Zero());
}

// During the repeated autumn hour the same clock time names two instants; Now must keep them
// apart and in order.
TEST(DateTimeOffsetTest, NowInTheRepeatedHourKeepsTheInstant) {
  // Summer time ends here at 03:00 local, which is 01:00 UTC, so 00:30 and 01:30 UTC fall on
  // either side and both read 02:30.
  TimeOverride time(TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  time.Clock().SetUtcNow(DateTime(2021, 10, 31, 0, 30, 0));
  const DateTimeOffset first = DateTimeOffset::Now();
  time.Clock().Advance(Hours(1));
  const DateTimeOffset second = DateTimeOffset::Now();

  EXPECT_EQ(first.DateTime(), DateTime(2021, 10, 31, 2, 30, 0));
  EXPECT_EQ(second.DateTime(), DateTime(2021, 10, 31, 2, 30, 0));
  EXPECT_EQ(first.Offset(), Hours(2));
  EXPECT_EQ(second.Offset(), Hours(1));
  EXPECT_EQ(second - first, Hours(1));
  EXPECT_LT(first, second);
}

TEST(DateTimeOffsetTest, ComparesInstants) {
  // 10:00 at +2 and 9:00 at +1 are both 08:00 UTC; the third value is one second later.
  const DateTimeOffset berlin(DateTime(2021, 6, 30, 10, 0, 0), Hours(2));
  const DateTimeOffset london(DateTime(2021, 6, 30, 9, 0, 0), Hours(1));
  const DateTimeOffset utc(DateTime(2021, 6, 30, 8, 0, 1), TimeSpan::Zero());
  EXPECT_EQ(berlin, london);
  EXPECT_LT(london, utc);
  EXPECT_EQ(utc - berlin, TimeSpan::FromSeconds(1));
  EXPECT_EQ(berlin.UtcTicks(), DateTime(2021, 6, 30, 8, 0, 0).Ticks());
}

TEST(DateTimeOffsetTest, AddingKeepsTheOffset) {
  const DateTimeOffset start(DateTime(2021, 6, 30, 10, 0, 0), Hours(2));
  const DateTimeOffset expiry = start + TimeSpan::FromMinutes(15);
  EXPECT_EQ(expiry.DateTime(), DateTime(2021, 6, 30, 10, 15, 0));
  EXPECT_EQ(expiry.Offset(), Hours(2));
  EXPECT_GT(expiry, start);
  EXPECT_EQ((expiry - TimeSpan::FromMinutes(15)), start);
  // A single tick beyond the maximum must throw instead of wrapping round.
  EXPECT_THROW(DateTimeOffset(DateTime::MaxValue(), TimeSpan::Zero()) + TimeSpan(1),
               ArgumentOutOfRangeError);
}

TEST(DateTimeOffsetTest, FromDateTimeTakesTheOffsetOfItsKind) {
  TimeOverride time(TimeZone::Fixed(Hours(2)));
  const DateTime noon(2021, 6, 30, 12, 0, 0);
  // Without an explicit offset the kind chooses it: zero for UTC, the local zone's for local and
  // also for unspecified. Noon unspecified is therefore 10:00 UTC.
  EXPECT_EQ(DateTimeOffset(DateTime::SpecifyKind(noon, DateTimeKind::Utc)).Offset(),
            TimeSpan::Zero());
  EXPECT_EQ(DateTimeOffset(noon).Offset(), Hours(2));
  EXPECT_EQ(DateTimeOffset(DateTime::SpecifyKind(noon, DateTimeKind::Local)).Offset(), Hours(2));
  EXPECT_EQ(DateTimeOffset(noon).UtcDateTime(), DateTime(2021, 6, 30, 10, 0, 0));
}

TEST(DateTimeOffsetTest, LocalDateTimeConvertsThroughTheLocalZone) {
  TimeOverride time(TimeZone::Fixed(Hours(2)));
  const DateTimeOffset karachi(DateTime(2021, 6, 30, 12, 0, 0), Hours(5));
  // 12:00 at +5 is 07:00 UTC, which is 09:00 in the +2 local zone.
  EXPECT_EQ(karachi.LocalDateTime(), DateTime(2021, 6, 30, 9, 0, 0));
}

TEST(DateTimeOffsetTest, InvalidOffsetsThrow) {
  TimeOverride time(TimeZone::Fixed(Hours(2)));
  const DateTime noon(2021, 6, 30, 12, 0, 0);
  // A kind other than unspecified already fixes the offset, zero for UTC and +2 for local here, so
  // one hour contradicts both.
  EXPECT_THROW(DateTimeOffset(DateTime::SpecifyKind(noon, DateTimeKind::Utc), Hours(1)),
               ArgumentError);
  EXPECT_THROW(DateTimeOffset(DateTime::SpecifyKind(noon, DateTimeKind::Local), Hours(1)),
               ArgumentError);
  // Offsets must be whole minutes within 14 hours either way, the limit itself included. The year
  // 1 value fails for another reason: its UTC instant would lie two hours before the range begins.
  EXPECT_THROW(DateTimeOffset(noon, TimeSpan::FromSeconds(30)), ArgumentError);
  EXPECT_THROW(DateTimeOffset(noon, Hours(15)), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTimeOffset(DateTime::MinValue(), Hours(2)), ArgumentOutOfRangeError);
  EXPECT_NO_THROW(DateTimeOffset(noon, Hours(-14)));
}

}  // namespace
}  // namespace platform::core
