#include <gtest/gtest.h>

#include "platform/ios/common/DateFormatter.h"
#include "platform/ios/common/TaskInfo.h"

namespace platform::ios {
namespace {

TEST(TaskInfoTest, ReportsTheResidentMemory) {
  const uint64_t bytes = TaskInfo::ResidentMemoryBytes();
  EXPECT_GT(bytes, 1024u * 1024u);
  EXPECT_LT(bytes, uint64_t{1} << 40);
}

TEST(DateFormatterTest, ReadsOnlyTheWholeFixedFormatAsUniversalTime) {
  DateFormatter formatter;
  formatter.SetDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'");
  const std::optional<core::DateTime> date = formatter.DateFromString("2026-03-01T08:30:05.250Z");
  ASSERT_TRUE(date);
  EXPECT_EQ(*date, core::DateTime(2026, 3, 1, 8, 30, 5, 250));
  EXPECT_EQ(date->Kind(), core::DateTimeKind::Utc);
  EXPECT_TRUE(formatter.DateFromString("2001-01-01T00:00:00.000Z")) << "past dates parse";
  for (const char* bad :
       {"2026-03-01", "2026-03-01T08:30:05Z", "2026-03-01T08:30:05.25Z", "2026-03-01T08:30:05.250",
        "2026-13-01T08:30:05.250Z", "2026-03-01T08:30:05.250Z ", ""}) {
    EXPECT_EQ(formatter.DateFromString(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace platform::ios
