/*
 * Checks substring search over optional texts, once for where the matches start and once for
 * whether there is one, with exact and case-blind comparison. An absent text or term counts as no
 * match in both functions, but they part ways on an empty term.
 */
#include "util/TextSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velkaro {
namespace {

using Indexes = std::vector<std::size_t>;
using Text = std::optional<std::string>;

// Positions are byte offsets into the text. In "aaaaa" the term "aa" matches at 0 and 2; the
// search resumes at 4, where a single letter is left, so the result is {0, 2}.
TEST(TextSearchTest, FindAllIndexesNeverOverlapsAndSkipsEmptyInput) {
  struct Case {
    Text text, term;
    TextComparison comparison;
    Indexes expected;
  };
  const Case cases[] = {
      {"aaaa", "aa", TextComparison::Exact, {0, 2}},
      {"aaaaa", "aa", TextComparison::IgnoreCase, {0, 2}},
      {"Apple pie and apple", "apple", TextComparison::Exact, {14}},
      {"Apple pie and apple", "APPLE", TextComparison::IgnoreCase, {0, 14}},
      // The capital sharp s is three bytes, its small letter two: the search goes on after the
      // match, not after the term's length.
      {"\u1E9E\u1E9Ex", "\u00DF", TextComparison::IgnoreCase, {0, 3}},
      {"abc", "", TextComparison::Exact, {}},
      {"abc", std::nullopt, TextComparison::IgnoreCase, {}},
      {std::nullopt, "a", TextComparison::Exact, {}},
      {"", "a", TextComparison::IgnoreCase, {}},
      {"abc", "x", TextComparison::IgnoreCase, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindAllIndexes(c.text, c.term, c.comparison), c.expected)
        << c.text.value_or("<absent>") << " / " << c.term.value_or("<absent>");
  }
}

TEST(TextSearchTest, ContainsTextUnderEitherComparison) {
  EXPECT_TRUE(ContainsText("Apple pie", "pie", TextComparison::Exact));
  EXPECT_FALSE(ContainsText("Apple pie", "PIE", TextComparison::Exact));
  EXPECT_TRUE(ContainsText("Apple pie", "PIE", TextComparison::IgnoreCase));
  EXPECT_TRUE(ContainsText("Stra\u00DFe", "STRA\u1E9E", TextComparison::IgnoreCase));
  // An empty term is contained in a present text, although FindAllIndexes reports no position for
  // it. An absent text does not contain even the empty term.
  EXPECT_TRUE(ContainsText("Apple", "", TextComparison::Exact));
  EXPECT_FALSE(ContainsText(std::nullopt, "", TextComparison::IgnoreCase));
  EXPECT_FALSE(ContainsText("Apple", std::nullopt, TextComparison::Exact));
}

}  // namespace
}  // namespace velkaro
