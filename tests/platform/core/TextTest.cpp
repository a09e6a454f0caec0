/*
 * Checks the text helpers: tests for blank text, trimming, case folding, comparison, searching and
 * escaping. The inputs are UTF-8 and mix scripts, because byte-wise or ASCII-only handling would
 * pass on plain English text. Larger sets of cases sit in tables that a loop runs through, with
 * the input or the expected text added to the failure message.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::core {
namespace {

TEST(TextTest, EmptyAndBlankTellAbsentEmptyAndWhiteSpaceApart) {
  struct Case {
    std::optional<std::string> text;
    bool empty;
    bool blank;
  } cases[] = {
      {std::nullopt, true, true},
      {"", true, true},
      {" \t\r\n", false, true},
      {"\u00A0\u2003\u3000", false, true},  // no-break, em and ideographic spaces
      {"\u200B", false, false},             // zero-width space is not white space
      {" x ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("<absent>"));
    EXPECT_EQ(IsEmpty(c.text), c.empty);
    EXPECT_EQ(IsBlank(c.text), c.blank);
    // An absent text has nothing to dereference, so the string and C string forms are checked just
    // for the cases that hold a value.
    if (c.text) {
      EXPECT_EQ(IsEmpty(*c.text), c.empty);
      EXPECT_EQ(IsBlank(c.text->c_str()), c.blank);
    }
  }
}

TEST(TextTest, TrimsRemoveUnicodeWhiteSpaceOnly) {
  const std::string text = "\u2002 \tab c\u00A0\n";
  EXPECT_EQ(Trim(text), "ab c");
  EXPECT_EQ(TrimStart(text), "ab c\u00A0\n");
  EXPECT_EQ(TrimEnd(text), "\u2002 \tab c");
  EXPECT_EQ(Trim("   "), "");
  // U+200B is not white space, so it stays even at the very start.
  EXPECT_EQ(Trim("\u200Bx"), "\u200Bx");
}

// Folding goes character by character: both sigmas, Σ and the final ς, become σ, and the Kelvin
// and Ångström signs become the plain letters k and å. Signs without case, such as ×, and the
// dotless ı stay as they are.
TEST(TextTest, FoldCaseMapsEachScriptToLowerCase) {
  struct Case {
    const char* text;
    const char* folded;
  } cases[] = {
      {"HeLLo 42!", "hello 42!"},
      {"ÀÉÎÕÜÝÞ×", "àéîõüýþ×"},
      {"ĀĞŁŃŒŠŸŽ", "āğłńœšÿž"},
      {"ΑΒΓΔΆΈΏΣς", "αβγδάέώσσ"},
      {"ПРИВЕТ ЁЖЇ", "привет ёжї"},
      {"ẞ\u212A\u212B", "ßkå"},
      {"ı", "ı"},
      {"日本", "日本"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FoldCase(c.text), c.folded);
    // Folding text that is already folded must leave it unchanged.
    EXPECT_EQ(FoldCase(std::string(c.folded)), c.folded);
  }
}

TEST(TextTest, OrdinalComparisonsAreByCodePoint) {
  EXPECT_LT(CompareOrdinal("A", "B"), 0);
  // 'B' is 0x42 and 'a' is 0x61, so capitals sort before small ASCII letters.
  EXPECT_LT(CompareOrdinal("B", "a"), 0);
  EXPECT_LT(CompareOrdinal("ab", "abc"), 0);
  EXPECT_EQ(CompareOrdinal("é", "é"), 0);
  EXPECT_GT(CompareOrdinal("é", "z"), 0);

  EXPECT_EQ(CompareOrdinalIgnoreCase("Straße", "STRAßE"), 0);
  // Folding turns B into b, which reverses the plain ordinal order of this pair.
  EXPECT_LT(CompareOrdinalIgnoreCase("a", "B"), 0);
  EXPECT_GT(CompareOrdinalIgnoreCase("abc", "AB"), 0);
  EXPECT_LT(CompareOrdinalIgnoreCase("AB", "abc"), 0);
  EXPECT_TRUE(EqualsOrdinalIgnoreCase("ЗдраВствуй", "здравствуй"));
  EXPECT_FALSE(EqualsOrdinalIgnoreCase("abc", "abd"));
}

TEST(TextTest, AsciiCaseIsIgnoredOnlyForAsciiLetters) {
  EXPECT_TRUE(EqualsAsciiIgnoreCase("Content-Type", "content-TYPE"));
  EXPECT_TRUE(EqualsAsciiIgnoreCase("", ""));
  EXPECT_FALSE(EqualsAsciiIgnoreCase("am", "am "));
  // '[' (0x5B) and '{' (0x7B) differ by 0x20 just as 'A' and 'a' do, so ignoring that bit without
  // checking for a letter would make them equal.
  EXPECT_FALSE(EqualsAsciiIgnoreCase("[", "{"));
  EXPECT_FALSE(EqualsAsciiIgnoreCase("É", "é"));
}

TEST(TextTest, ContainsAndIndexOfIgnoreCase) {
  EXPECT_TRUE(ContainsIgnoreCase("Berry pie", "PIE"));
  EXPECT_TRUE(ContainsIgnoreCase("ÄRGER", "ärg"));
  EXPECT_FALSE(ContainsIgnoreCase("Berry", "berrys"));
  EXPECT_TRUE(ContainsIgnoreCase("x", ""));

  EXPECT_EQ(IndexOfIgnoreCase("Berry pie berry", "BERRY"), 0u);
  // Starting at byte 1 passes over the match at 0 and finds the one at 10.
  EXPECT_EQ(IndexOfIgnoreCase("Berry pie berry", "BERRY", 1), 10u);
  EXPECT_EQ(IndexOfIgnoreCase("Ünïcode", "NÏ"), 2u);  // byte position after the two-byte Ü
  EXPECT_EQ(IndexOfIgnoreCase("abc", "d"), std::nullopt);
  // A start beyond the end of the text yields no match and does not throw.
  EXPECT_EQ(IndexOfIgnoreCase("abc", "a", 4), std::nullopt);
}

TEST(TextTest, EscapeControlCharactersKeepsATextOnOnePlainLine) {
  struct Case {
    // Held as std::string with an explicit length where needed, because a C string would end at
    // the embedded NUL.
    std::string text;
    const char* escaped;
  };
  // Some literals are split before "1A" because a hex escape takes in every hex digit that follows
  // it. Backslashes pass through undoubled, so a line feed and a written \n give the same output.
  const Case cases[] = {
      {"plain text, ü and € stay", "plain text, ü and € stay"},
      {"a\nb\rc\td", R"(a\nb\rc\td)"},
      {std::string("nul\0end", 7), R"(nul\u0000end)"},
      {"\x1b[2K\x7f", R"(\u001b[2K\u007f)"},
      // C1 controls as code points, and bytes that are not UTF-8 one by one.
      {"\xc2\x85\xc2\x9b"
       "1A",
       R"(\u0085\u009b1A)"},
      {"\x9b"
       "1A\xff\xc3",
       R"(\x9b1A\xff\xc3)"},
      {"a backslash \\n stays", R"(a backslash \n stays)"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlCharacters(c.text), c.escaped) << c.escaped;
}

}  // namespace
}  // namespace platform::core
