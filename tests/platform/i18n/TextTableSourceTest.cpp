/*
 * Parses small tab-separated text tables and checks the rows read, the files refused, the C++
 * source generated and the placeholders compared between languages.
 */
#include "platform/i18n/TextTableSource.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"

namespace platform::i18n {
namespace {

TEST(TextTableSourceTest, ReadsCulturesRowsAndEscapes) {
  const TextTableSource table = TextTableSource::Parse(
      "# comment\n"
      "key\tgetter\tneutral\tde\tfr\r\n"
      "\n"
      "a\tFirst\tTab\\there\tErstes\n"
      "b\tSecond\tBack\\\\slash\t\tDeux\n"
      "c\tThird\tOnly neutral\n");
  EXPECT_EQ(table.Cultures, (std::vector<std::string>{"de", "fr"}));
  ASSERT_EQ(table.Rows.size(), 3u);
  EXPECT_EQ(table.Rows[0].Neutral, "Tab\there");
  // An empty or absent cell is no text rather than an empty one. Row a ends before its French
  // cell, row b has nothing between two tabs for German, and row c ends after the neutral text.
  EXPECT_EQ(table.Rows[0].Texts, (std::vector<std::optional<std::string>>{"Erstes", std::nullopt}));
  EXPECT_EQ(table.Rows[1].Neutral, "Back\\slash");
  EXPECT_EQ(table.Rows[1].Texts[1], "Deux");
  EXPECT_EQ(table.Rows[2].Texts,
            (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
}

TEST(TextTableSourceTest, RejectsMalformedFiles) {
  const char* header = "key\tgetter\tneutral\tde\n";
  // One broken rule each, in order: no header, header columns swapped, too few cells, too many
  // cells, a getter used twice, a key used twice, a getter that starts with a digit, the refused
  // getter name "Culture", an unknown escape and an empty key.
  const std::string cases[] = {
      "",
      "getter\tkey\tneutral\n",
      std::string(header) + "a\tOne\n",
      std::string(header) + "a\tOne\tx\ty\tz\n",
      std::string(header) + "a\tOne\tx\nb\tOne\ty\n",
      std::string(header) + "a\tOne\tx\na\tTwo\ty\n",
      std::string(header) + "a\t1st\tx\n",
      std::string(header) + "a\tCulture\tx\n",
      std::string(header) + "a\tOne\tbad \\q escape\n",
      std::string(header) + "\tOne\tx\n",
  };
  for (const std::string& text : cases) {
    EXPECT_THROW(TextTableSource::Parse(text), core::FormatError) << text;
  }
}

TEST(TextTableSourceTest, GeneratedSourceQuotesTextsAsLiterals) {
  const TextTableSource table =
      TextTableSource::Parse("key\tgetter\tneutral\nk\tQuote\tsay \"hi\"\\n\n");
  const std::string source = GenerateTextTableSource(table, {"T", "ns", "Base", "gen/T.h"});
  // The line break is written as a three-digit octal escape, which ends after its third digit
  // whatever character follows.
  EXPECT_NE(source.find(R"({"k", "say \"hi\"\012"})"), std::string::npos) << source;
  EXPECT_NE(source.find("#include \"gen/T.h\""), std::string::npos);
}

}  // namespace
}  // namespace platform::i18n

namespace platform::i18n {
namespace {

TEST(TextTableSourceTest, FindsCultureTextsWithOtherPlaceholders) {
  const TextTableSource table = TextTableSource::Parse(
      "key\tgetter\tneutral\tde\tfr\n"
      "same\tSame\t{0} of {1:N0}\t{1:N0} von {0}\t{0} sur {1,5}\n"
      "lost\tLost\t{0} items\tEinträge\t\n"
      "extra\tExtra\tNo braces {{0}}\t{0} Klammern\t{{0}} ok\n");
  // Only the placeholder numbers are compared, so another order or format, as in "same", is no
  // mismatch. "lost" lacks {0} in German, and its empty French cell is not reported. Doubled
  // braces are literal, so the neutral text of "extra" has no placeholder and the German {0} is
  // one too many.
  EXPECT_EQ(table.PlaceholderMismatches(), (std::vector<std::string>{"lost (de)", "extra (de)"}));
}

}  // namespace
}  // namespace platform::i18n
