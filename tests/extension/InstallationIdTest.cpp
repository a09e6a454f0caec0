/*
 * Pins down which texts count as an installation id, how one is read from a push value, and how a
 * text is escaped for a URL path.
 */
#include "extension/InstallationId.h"

#include <gtest/gtest.h>

#include <string>

namespace velkaro::extension {
namespace {

TEST(InstallationIdTest, AcceptsOnlyPlainPathSegments) {
  // The 128-character text sits on the upper length limit; 129 below is one too many. Dots pass in
  // "..." and "a..b" because just the exact segments "." and ".." are refused.
  for (const std::string& good : {std::string("inst-1"), std::string("A.b_c~D-9"),
                                  std::string(128, 'x'), std::string("..."), std::string("a..b")}) {
    EXPECT_TRUE(InstallationId::IsValid(good)) << good;
  }
  for (const std::string& bad :
       {std::string(), std::string(129, 'x'), std::string("."), std::string(".."),
        std::string("a/b"), std::string("../../admin"), std::string("a b"), std::string("a?b=c"),
        std::string("a#b"), std::string("a%2Fb"), std::string("inst\n"), std::string("é"),
        std::string("a\0b", 3)}) {
    EXPECT_FALSE(InstallationId::IsValid(bad)) << bad;
  }
}

TEST(InstallationIdTest, ReadsOnlyValidTexts) {
  using platform::ios::PlatformValue;
  const PlatformValue text("inst-1");
  const PlatformValue number(int64_t{12345});
  const PlatformValue slash("x/y");
  EXPECT_EQ(InstallationId::FromValue(&text), "inst-1");
  EXPECT_FALSE(InstallationId::FromValue(nullptr));
  EXPECT_FALSE(InstallationId::FromValue(&number));
  EXPECT_FALSE(InstallationId::FromValue(&slash));
}

TEST(InstallationIdTest, EscapesEverythingButUnreservedCharacters) {
  EXPECT_EQ(InstallationId::PathSegment("A.b_c~D-9"), "A.b_c~D-9");
  EXPECT_EQ(InstallationId::PathSegment("a/b c?%"), "a%2Fb%20c%3F%25");
  // Escaping works on UTF-8 bytes, so the two bytes of one letter become two escapes.
  EXPECT_EQ(InstallationId::PathSegment("\xC3\xA9"), "%C3%A9");
}

}  // namespace
}  // namespace velkaro::extension
