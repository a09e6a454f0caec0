/*
 * Checks the time range that each member's requests carry, with the clock and the local time zone
 * pinned. Each row of the table gives the current time, the zone offset and the expected bounds as
 * text. The test makes the row's member under those settings and compares the bounds with the
 * arguments of the last call to the row's operation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/VirtualClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "tests/viewmodels/ChartMembers.h"
#include "tests/viewmodels/ViewModelFixture.h"

namespace velkaro::test {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::core::TimeZone;

// Member has to equal a Name in ChartMembers, because the loop below picks the member by that
// text.
struct WindowCase {
  const char* Name;
  // Which member, and which of its operations.
  const char* Member;
  const char* Operation;
  DateTime UtcNow;
  // Matters for windows cut at local days: at UTC+2 local midnight is 22:00 UTC on the day before.
  TimeSpan ZoneOffset;
  std::string From;
  std::string To;
};

DateTime Utc(int year, int month, int day, int hour, int minute = 0) {
  return DateTime(year, month, day, hour, minute, 0, 0, DateTimeKind::Utc);
}

class ChartWindowsTest : public ViewModelFixture {};

TEST_F(ChartWindowsTest, EachMemberAsksForItsWindowInUtc) {
  const TimeSpan utc;
  const TimeSpan plusTwo = TimeSpan::FromHours(2);
  // The 30 days before 10 March 2024 reach 9 February, because that February has 29 days. All
  // three chart rows of E fall on the local date 10 March (12:00, 00:30 and 23:30), so they share
  // one window. The recent period ends at 23:59:59 local time, which is 21:59:59 UTC.
  const std::vector<WindowCase> cases = {
      {"A, six calendar months back from 31 August: the last day of February", "A", "Operation26",
       Utc(2024, 8, 31, 10), utc, "2024-02-29T10:00:00.0000000Z", "2024-08-31T10:00:00.0000000Z"},
      {"B, the last 24 hours", "B", "Operation14", Utc(2024, 3, 10, 10), plusTwo,
       "2024-03-09T10:00:00.0000000Z", "2024-03-10T10:00:00.0000000Z"},
      {"C, the last 30 days", "C", "Operation15", Utc(2024, 3, 10, 10), plusTwo,
       "2024-02-09T10:00:00.0000000Z", "2024-03-10T10:00:00.0000000Z"},
      {"D, the last 25 days", "D", "Operation21", Utc(2024, 3, 10, 10), plusTwo,
       "2024-02-14T10:00:00.0000000Z", "2024-03-10T10:00:00.0000000Z"},
      {"D's markers, its period of 25 days", "D", "Operation25", Utc(2024, 3, 10, 10), plusTwo,
       "2024-02-14T10:00:00.0000000Z", "2024-03-10T10:00:00.0000000Z"},
      {"E at UTC+2 on 10 March: the two local days before today", "E", "Operation22",
       Utc(2024, 3, 10, 10), plusTwo, "2024-03-07T22:00:00.0000000Z",
       "2024-03-09T22:00:00.0000000Z"},
      {"E just after local midnight, while UTC is still on the day before", "E", "Operation22",
       Utc(2024, 3, 9, 22, 30), plusTwo, "2024-03-07T22:00:00.0000000Z",
       "2024-03-09T22:00:00.0000000Z"},
      {"E just before local midnight", "E", "Operation22", Utc(2024, 3, 10, 21, 30), plusTwo,
       "2024-03-07T22:00:00.0000000Z", "2024-03-09T22:00:00.0000000Z"},
      {"E's markers, its period of 24 hours", "E", "Operation25", Utc(2024, 3, 10, 10), plusTwo,
       "2024-03-09T10:00:00.0000000Z", "2024-03-10T10:00:00.0000000Z"},
      {"F, the last 30 days", "F", "Operation11", Utc(2024, 3, 10, 10), plusTwo,
       "2024-02-09T10:00:00.0000000Z", "2024-03-10T10:00:00.0000000Z"},
      {"the recent period at UTC+2 on 30 June 10:00 local: 31 May to the end of 30 June",
       "recent period", "Operation12", Utc(2024, 6, 30, 8), plusTwo, "2024-05-30T22:00:00.0000000Z",
       "2024-06-30T21:59:59.0000000Z"},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clock and zone come before Make, as construction starts loads whose windows depend on them.
    platform::async::VirtualClock::Install(c.UtcNow.Ticks());
    platform::core::SetLocalTimeZone(TimeZone::Fixed(c.ZoneOffset));
    for (const ChartMember& member : ChartMembers()) {
      // Both names are C strings, so one side becomes a std::string to compare the text and not
      // the addresses.
      if (member.Name != std::string(c.Member)) continue;
      // No answer is scripted, since only the arguments of the requests matter here.
      member.Script(*api, std::make_shared<ScriptedAnswers>());
      const auto probe = member.Make(UniqueNumber());
      // Sets A's months to 6, the period its row expects; the number passed is ignored.
      if (member.Name == std::string("A")) probe->ShowOther(6);
      Settle({probe->Load(), probe->Refresh()});
      const auto calls = CallsOf(c.Operation);
      ASSERT_FALSE(calls.empty());
      // The last call belongs to this row: rows for E repeat an operation, D and E share the
      // marker operation, and A loads before its months change.
      const auto& arguments = calls.back().Arguments;
      // Index 0 is the id, 1 and 2 are the bounds. The check has to stop the test, because the
      // lines below index into the list.
      ASSERT_EQ(arguments.size(), 3u);
      EXPECT_EQ(arguments[1], c.From);
      EXPECT_EQ(arguments[2], c.To);
    }
  }
}

}  // namespace
}  // namespace velkaro::test
