/*
 * Checks when a value gives way to its fallback: "  \t" does, while "  padded " comes back with
 * its spaces, and an absent fallback yields an absent result.
 */
#include "resources/TextOrFallback.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(TextOrFallbackTest, FallsBackOnlyForAbsentEmptyOrBlankValues) {
  struct Case {
    std::optional<std::string> value;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {std::nullopt, "fallback"}, {"", "fallback"}, {"  \t", "fallback"}, {"x", "x"},
      {"  padded ", "  padded "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextOrFallback(c.value, "fallback"), c.expected) << c.value.value_or("<none>");
  }
  EXPECT_EQ(TextOrFallback("", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace velkaro
