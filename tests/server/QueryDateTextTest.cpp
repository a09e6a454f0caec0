/*
 * Pins the text of a date in a query: the UTC instant with seven fraction digits and a closing Z,
 * which must also read back to the same tick.
 */
#include "server/QueryDateText.h"

#include <gtest/gtest.h>

#include "platform/core/TimeZone.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace velkaro {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;

TEST(QueryDateTextTest, DatesTravelAsTheirUniversalInstantToTheTick) {
  // A fixed zone two hours ahead gives the same result on every machine: 09:08:09 local becomes
  // 07:08:09Z.
  const platform::core::testing::ZoneOverride zone(
      platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(2)));
  const DateTime utc = DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc).AddTicks(1234567);
  EXPECT_EQ(QueryDateText(utc), "2024-03-05T07:08:09.1234567Z");
  // Local time goes to its instant; a date of no stated kind is taken as universal.
  EXPECT_EQ(QueryDateText(DateTime(2024, 3, 5, 9, 8, 9, 0, DateTimeKind::Local)),
            "2024-03-05T07:08:09.0000000Z");
  EXPECT_EQ(QueryDateText(DateTime(2024, 3, 5, 9, 8, 9)), "2024-03-05T09:08:09.0000000Z");

  const auto parsed = ParseQueryDateText("2024-03-05T07:08:09.1234567Z");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, utc);
  EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
  // Refused in turn: no fraction, no Z, an offset for the Z, a space for the T, month 13, and
  // empty text.
  for (const char* other :
       {"2024-03-05T07:08:09Z", "2024-03-05T07:08:09.1234567", "2024-03-05T07:08:09.1234567+00:00",
        "2024-03-05 07:08:09.1234567Z", "2024-13-05T07:08:09.1234567Z", ""}) {
    EXPECT_EQ(ParseQueryDateText(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace velkaro
