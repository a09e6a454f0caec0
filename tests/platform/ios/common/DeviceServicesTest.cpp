/*
 * Checks the resident memory figure against the kernel's own, and the date formatter against one
 * fixed pattern in universal time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/ios/common/DateFormatter.h"
#include "platform/ios/common/TaskInfo.h"

namespace platform::ios {
namespace {

// The resident size the kernel states in its own words.
uint64_t StatusResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The number follows the six characters of "VmRSS:" and is in kB. stoull skips the blanks
    // before it and stops at the unit, so "VmRSS:  2048 kB" gives 2048 * 1024 = 2097152.
    if (line.starts_with("VmRSS:")) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

TEST(TaskInfoTest, ReportsTheResidentMemory) {
  const uint64_t before = StatusResidentBytes();
  const uint64_t bytes = TaskInfo::ResidentMemoryBytes();
  const uint64_t after = StatusResidentBytes();
  EXPECT_GT(bytes, 1024u * 1024u);
  EXPECT_EQ(bytes % static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)), 0u);
  // Nothing in between allocates much, so the two readings frame this one.
  EXPECT_GE(bytes + 256 * 1024, std::min(before, after));
  // Both checks add the slack to the smaller side, as taking it from an unsigned reading could
  // wrap.
  EXPECT_LE(bytes, std::max(before, after) + 256 * 1024);
}

TEST(DateFormatterTest, ReadsOnlyTheWholeFixedFormatAsUniversalTime) {
  DateFormatter formatter;
  formatter.SetDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'");
  const std::optional<core::DateTime> date = formatter.DateFromString("2026-03-01T08:30:05.250Z");
  ASSERT_TRUE(date);
  EXPECT_EQ(*date, core::DateTime(2026, 3, 1, 8, 30, 5, 250));
  EXPECT_EQ(date->Kind(), core::DateTimeKind::Utc);
  EXPECT_TRUE(formatter.DateFromString("2001-01-01T00:00:00.000Z")) << "past dates parse";
  // Each text breaks the format in one way: no time, no fraction, two fraction digits, no Z, month
  // 13, a trailing blank, nothing at all.
  for (const char* bad :
       {"2026-03-01", "2026-03-01T08:30:05Z", "2026-03-01T08:30:05.25Z", "2026-03-01T08:30:05.250",
        "2026-13-01T08:30:05.250Z", "2026-03-01T08:30:05.250Z ", ""}) {
    EXPECT_EQ(formatter.DateFromString(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace platform::ios
