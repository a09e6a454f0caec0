/*
 * Checks UTF-8 decoding, encoding and case-insensitive search. Positions and lengths are counted
 * in bytes of the original text, so the samples use characters of one to four bytes. Malformed
 * input never stops decoding: each bad byte counts as one replacement character, and removing the
 * last code point follows the same rule.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::core {
namespace {

TEST(Utf8Test, IteratesCodePointsWithTheirBytes) {
  const std::string text = "aé€😀";
  std::vector<char32_t> values;
  std::vector<size_t> offsets;
  for (const CodePoint& point : CodePoints(text)) {
    values.push_back(point.Value);
    offsets.push_back(point.Offset);
  }
  EXPECT_EQ(values, (std::vector<char32_t>{U'a', U'é', U'€', U'😀'}));
  // The characters take 1, 2, 3 and 4 bytes, so they start at 0, 1, 3 and 6.
  EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 3, 6}));
  EXPECT_EQ(CodePointCount(text), 4u);
  EXPECT_EQ(CodePointCount(""), 0u);
}

TEST(Utf8Test, MalformedBytesDecodeOneByOneAsReplacement) {
  struct Case {
    std::string bytes;
    size_t count;
  } cases[] = {
      {"\xC3", 1},              // truncated two-byte form
      {"\xE2\x82", 2},          // truncated three-byte form
      {"\xC0\xAF", 2},          // overlong '/'
      {"\xED\xA0\x80", 3},      // surrogate
      {"\xF4\x90\x80\x80", 4},  // beyond U+10FFFF
      {"\x80x", 2},             // stray continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(CodePointCount(c.bytes), c.count);
    EXPECT_EQ(DecodeCodePoint(c.bytes, 0).Value, U'\uFFFD');
    // The length of 1 is what makes decoding resume at the very next byte. The cut-off pair E2 82
    // therefore counts as two code points, and the three bytes of an encoded surrogate as three.
    EXPECT_EQ(DecodeCodePoint(c.bytes, 0).Length, 1u);
  }
}

TEST(Utf8Test, AppendEncodesEveryLength) {
  std::string text;
  for (char32_t value : {U'a', U'ß', U'€', U'😀'}) AppendCodePoint(text, value);
  EXPECT_EQ(text, "aß€😀");
  std::string invalid;
  // A surrogate is not a valid code point to encode, so U+FFFD is written in its place.
  AppendCodePoint(invalid, 0xD800);
  EXPECT_EQ(invalid, "\uFFFD");
}

TEST(Utf8Test, RemoveLastCodePointTakesWholeCharacters) {
  EXPECT_EQ(RemoveLastCodePoint("12€"), "12");
  EXPECT_EQ(RemoveLastCodePoint("a😀"), "a");
  EXPECT_EQ(RemoveLastCodePoint("7"), "");
  EXPECT_EQ(RemoveLastCodePoint(""), "");
  // The incomplete sequence E2 82 decodes as two separate bytes, so just the last of them goes.
  EXPECT_EQ(RemoveLastCodePoint("ab\xE2\x82"), "ab\xE2");
}

TEST(Utf8Test, WhiteSpaceProperty) {
  for (char32_t space :
       {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
        U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
    EXPECT_TRUE(IsWhiteSpace(space)) << static_cast<uint32_t>(space);
  }
  // U+200B, U+FEFF and U+180E show no visible mark, yet they lack the Unicode White_Space
  // property.
  for (char32_t other : {U'a', U'\u200B', U'\uFEFF', U'\u180E', U'\0'}) {
    EXPECT_FALSE(IsWhiteSpace(other)) << static_cast<uint32_t>(other);
  }
}

// The search goes on after the end of a match, so "aaaa" holds "aa" at 0 and 2 but not at 1. An
// empty term gives no matches here, although ContainsIgnoreCase finds it in any text.
TEST(Utf8Test, FindAllIgnoreCaseNeverOverlaps) {
  struct Case {
    const char* text;
    const char* term;
    std::vector<TextMatch> matches;
  } cases[] = {
      {"aaaa", "aa", {{0, 2}, {2, 2}}},
      {"abcab", "ab", {{0, 2}, {3, 2}}},
      {"Berry pie and berry", "berry", {{0, 5}, {14, 5}}},
      {"abc", "", {}},
      {"", "a", {}},
      {"abc", "abcd", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.term);
    EXPECT_EQ(FindAllIgnoreCase(c.text, c.term), c.matches);
  }
}

TEST(Utf8Test, MatchLengthsAreThoseOfTheOriginalText) {
  // The Kelvin sign takes three bytes where the term's 'k' takes one, and 'Ä' two where 'ä' does.
  const std::string text = "\u212Aelvin or KELVIN, Ärger";
  const auto kelvins = FindAllIgnoreCase(text, "kelvin");
  // Stops the test here if a match is missing, since the lines below index both. The first match
  // is 3 + 5 = 8 bytes long although the term has 6, so a length taken from the term would cut the
  // word short.
  ASSERT_EQ(kelvins.size(), 2u);
  EXPECT_EQ(text.substr(kelvins[0].Position, kelvins[0].Length), "\u212Aelvin");
  EXPECT_EQ(text.substr(kelvins[1].Position, kelvins[1].Length), "KELVIN");

  const auto arger = FindIgnoreCase(text, "äRGER");
  ASSERT_TRUE(arger.has_value());
  EXPECT_EQ(text.substr(arger->Position, arger->Length), "Ärger");
}

}  // namespace
}  // namespace platform::core
