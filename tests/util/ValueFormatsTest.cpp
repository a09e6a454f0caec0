/*
 * Checks the format strings for dates, numbers and events against the texts shown elsewhere, under
 * several cultures. The tests set the current culture, which Format reads, and put the invariant
 * one back at the end.
 */
#include "util/ValueFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/NumberParse.h"
#include "server/records/EventKind.h"
#include "server/records/OptionalDateText.h"

namespace velkaro {
namespace {

using platform::core::Culture;
using platform::core::DateTime;
using platform::core::Format;

TEST(ValueFormatsTest, DatesShowAsTheSummariesShowThemAndNumbersReadBack) {
  // The empty name selects the invariant culture.
  for (const char* culture : {"", "de"}) {
    Culture::SetCurrent(*culture == '\0' ? Culture::Invariant() : Culture::Get(culture));
    const DateTime date(2021, 3, 4, 13, 5);
    EXPECT_EQ(Format(DetailDateFormat, {date}), OptionalDateText(date)) << culture;
    // An absent date gives an empty text, not a placeholder or an error.
    EXPECT_EQ(Format(DetailDateFormat, {std::optional<DateTime>()}), "") << culture;
    for (const int64_t number : {int64_t{0}, int64_t{5}, int64_t{-17}, INT64_MAX}) {
      const std::string text = Format(DetailValueFormat, {number});
      // The text must parse back to the same number, sign included and up to INT64_MAX, so the
      // format may not round or shorten it.
      EXPECT_EQ(platform::core::TryParseInt64(text), number) << culture << " " << text;
    }
  }
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Format(DetailValueFormat, {std::optional<int32_t>()}), "");
  // An absent description leaves the separator standing, hence the trailing space.
  EXPECT_EQ(Format(DetailEventFormat, {EventKind::EntityEvent, std::optional<std::string>()}),
            "EntityEvent: ");
}

// The list cells show a date in the same form as the summaries beside them, with its time.
TEST(ValueFormatsTest, CellDatesTakeTheCulturesDateForm) {
  const struct {
    const char* culture;
    const char* text;
  } cases[] = {{"", "03/04/2021 07:05"}, {"en", "3/4/2021 7:05 AM"}, {"de", "04.03.2021 07:05"}};
  const DateTime date(2021, 3, 4, 7, 5);
  for (const auto& c : cases) {
    Culture::SetCurrent(*c.culture == '\0' ? Culture::Invariant() : Culture::Get(c.culture));
    const std::string text = Format(CellDateTimeFormat, {date});
    EXPECT_EQ(text, c.text) << c.culture;
    // The added space makes the whole date part match: "3/4/2021 " must be followed by the time,
    // so a longer year would not pass as a prefix.
    EXPECT_TRUE(text.starts_with(Format(DetailDateFormat, {date}) + " ")) << c.culture;
  }
  Culture::SetCurrent(Culture::Invariant());
}

}  // namespace
}  // namespace velkaro
