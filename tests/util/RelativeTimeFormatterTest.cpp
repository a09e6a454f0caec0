/*
 * Verifies the text that tells how long ago something was, made from two points in time. The first
 * test checks the choice of unit and the count against the resource templates, so it does not
 * depend on the wording. The second fixes the wording itself in English and German, and therefore
 * switches the culture of the shared text table and gives it back at the end.
 */
#include "util/RelativeTimeFormatter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/core/TimeSpan.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {
namespace {

using platform::core::Culture;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;

TEST(RelativeTimeFormatterTest, TheLargestUnitTheSpanExceedsWithATruncatedCount) {
  using Getter = std::optional<std::string> (*)();
  struct Case {
    TimeSpan span;
    Getter text;
    int count;
  };
  // A unit is used only when the span is greater than one of it: 24 hours stay hours, 25 hours
  // become 1 day. Months count as 30 days, so 61 days give 2. Exactly 60 seconds is not yet a
  // minute, and its count is the seconds part of 1:00, which is 0, whereas 60 minutes count as 60.
  const Case cases[] = {
      {TimeSpan::FromDays(30), &TextResourceSet3::ElapsedDaysText, 30},
      {TimeSpan::FromDays(30) + TimeSpan::FromSeconds(1), &TextResourceSet3::ElapsedMonthsText, 1},
      {TimeSpan::FromDays(61), &TextResourceSet3::ElapsedMonthsText, 2},
      {TimeSpan::FromHours(24), &TextResourceSet3::ElapsedHoursText, 24},
      {TimeSpan::FromHours(25), &TextResourceSet3::ElapsedDaysText, 1},
      {TimeSpan::FromMinutes(60), &TextResourceSet3::ElapsedMinutesText, 60},
      {TimeSpan::FromSeconds(90), &TextResourceSet3::ElapsedMinutesText, 1},
      {TimeSpan::FromSeconds(60), &TextResourceSet3::ElapsedSecondsText, 0},
      {TimeSpan::FromMilliseconds(59900), &TextResourceSet3::ElapsedSecondsText, 59},
      {TimeSpan(), &TextResourceSet3::ElapsedSecondsText, 0},
  };
  const DateTime start(2024, 1, 1, 8, 0, 0, 0, DateTimeKind::Utc);
  for (const auto& c : cases) {
    const std::string expected = platform::core::Format(c.text().value_or(""), {c.count});
    // Relabels the end as local time without moving its clock reading. The expected span stays the
    // same, so the differing kinds must not lead to a conversion.
    const DateTime end = DateTime::SpecifyKind(start + c.span, DateTimeKind::Local);
    EXPECT_EQ(RelativeTimeFormatter(start, end), expected) << c.span.ToString();
    // Swapped arguments give the same text, because the sign of the span plays no part.
    EXPECT_EQ(RelativeTimeFormatter(end, start), expected) << c.span.ToString();
  }
}

// One template per unit, so its unit word must read after 1 and after many.
TEST(RelativeTimeFormatterTest, ReadsForOneAndForManyInBothLanguages) {
  const struct {
    TimeSpan span;
    const char* english;
    const char* german;
  } cases[] = {
      {TimeSpan::FromSeconds(1), "1 s ago", "vor 1 Sek."},
      {TimeSpan::FromSeconds(59), "59 s ago", "vor 59 Sek."},
      {TimeSpan::FromSeconds(90), "1 min ago", "vor 1 Min."},
      {TimeSpan::FromMinutes(59), "59 min ago", "vor 59 Min."},
      {TimeSpan::FromMinutes(61), "1 h ago", "vor 1 Std."},
      {TimeSpan::FromHours(5), "5 h ago", "vor 5 Std."},
      {TimeSpan::FromHours(25), "1 d ago", "vor 1 Tg."},
      {TimeSpan::FromDays(3), "3 d ago", "vor 3 Tg."},
      {TimeSpan::FromDays(31), "1 mo ago", "vor 1 Mon."},
      {TimeSpan::FromDays(61), "2 mo ago", "vor 2 Mon."},
  };
  const DateTime start(2024, 1, 1, 8, 0, 0, 0, DateTimeKind::Utc);
  for (const auto& c : cases) {
    // Set before the call, since the template is looked up while formatting.
    TextResourceSet3::SetCulture(&Culture::Get("en"));
    EXPECT_EQ(RelativeTimeFormatter(start, start + c.span), c.english);
    TextResourceSet3::SetCulture(&Culture::Get("de"));
    EXPECT_EQ(RelativeTimeFormatter(start, start + c.span), c.german);
  }
  // Removes the override, which would otherwise leave German texts to later tests.
  TextResourceSet3::SetCulture(nullptr);
}

}  // namespace
}  // namespace velkaro
