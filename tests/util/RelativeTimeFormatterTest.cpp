#include "util/RelativeTimeFormatter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Format.h"
#include "platform/core/TimeSpan.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {
namespace {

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
    const DateTime end = DateTime::SpecifyKind(start + c.span, DateTimeKind::Local);
    EXPECT_EQ(RelativeTimeFormatter(start, end), expected) << c.span.ToString();
    EXPECT_EQ(RelativeTimeFormatter(end, start), expected) << c.span.ToString();
  }
}

}  // namespace
}  // namespace velkaro
