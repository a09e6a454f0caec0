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
  for (const char* culture : {"", "de"}) {
    Culture::SetCurrent(*culture == '\0' ? Culture::Invariant() : Culture::Get(culture));
    const DateTime date(2021, 3, 4, 13, 5);
    EXPECT_EQ(Format(DetailDateFormat, {date}), OptionalDateText(date)) << culture;
    EXPECT_EQ(Format(DetailDateFormat, {std::optional<DateTime>()}), "") << culture;
    for (const int64_t number : {int64_t{0}, int64_t{5}, int64_t{-17}, INT64_MAX}) {
      const std::string text = Format(DetailValueFormat, {number});
      EXPECT_EQ(platform::core::TryParseInt64(text), number) << culture << " " << text;
    }
  }
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Format(DetailValueFormat, {std::optional<int32_t>()}), "");
  EXPECT_EQ(Format(DetailEventFormat, {EventKind::EntityEvent, std::optional<std::string>()}),
            "EntityEvent: ");
}

}  // namespace
}  // namespace velkaro
