/*
 * Checks that an optional date prints as the current culture's short date without the time, and as
 * empty text when missing.
 */
#include "server/records/OptionalDateText.h"

#include <gtest/gtest.h>

#include "platform/core/Culture.h"

namespace velkaro {
namespace {

using platform::core::Culture;
using platform::core::DateTime;

TEST(OptionalDateTextTest, ShortDateOfTheCurrentCultureOrEmpty) {
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(OptionalDateText(DateTime(2021, 3, 4, 13, 5)), "03/04/2021");
  Culture::SetCurrent(Culture::Get("de"));
  EXPECT_EQ(OptionalDateText(DateTime(2021, 3, 4)), "04.03.2021");
  EXPECT_EQ(OptionalDateText(std::nullopt), "");
  // Puts back the invariant culture so the German one does not reach later tests.
  Culture::SetCurrent(Culture::Invariant());
}

}  // namespace
}  // namespace velkaro
