#include "platform/locator/LogText.h"

#include <gtest/gtest.h>

namespace platform::locator {
namespace {

TEST(LogTextTest, TruncatesAtCodePointBoundaries) {
  struct Case {
    std::string text;
    std::size_t maxBytes;
    std::string expected;
  };
  const Case cases[] = {
      {"short", 10, "short"},
      {"exact", 5, "exact"},
      {"abcdef", 3, "abc…"},
      {"", 0, ""},
      {"abc", 0, "…"},
      // "ä" is two bytes: a cut after its first byte falls back before it.
      {"aä", 2, "a…"},
      {"€uro", 2, "…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncateForLog(c.text, c.maxBytes), c.expected) << c.text << " / " << c.maxBytes;
  }
}

}  // namespace
}  // namespace platform::locator
