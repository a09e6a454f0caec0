/*
 * Checks searching with a compiled pattern, where each match holds its text, offset and length.
 * Malformed patterns throw ArgumentError from the constructor.
 */
#include "platform/core/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

TEST(RegexTest, IsMatchSearchesAnywhereUnlessAnchored) {
  const Regex digits("\\d+");
  EXPECT_TRUE(digits.IsMatch("abc123"));
  EXPECT_FALSE(digits.IsMatch("abc"));
  EXPECT_FALSE(digits.IsMatch(""));

  const Regex number("^\\d+$");
  EXPECT_TRUE(number.IsMatch("0042"));
  EXPECT_FALSE(number.IsMatch("42a"));
  EXPECT_FALSE(number.IsMatch(" 42"));
}

TEST(RegexTest, ChunksCoverTheWholeTextInOrder) {
  // Each character is either a digit or not, so the matches follow one another without gaps.
  const Regex chunks("\\d+|\\D+");
  const std::vector<RegexMatch> expected{{"file", 0, 4}, {"10", 4, 2}, {"-b", 6, 2}, {"007", 8, 3}};
  EXPECT_EQ(chunks.Matches("file10-b007"), expected);
  EXPECT_TRUE(chunks.Matches("").empty());
}

TEST(RegexTest, MatchesWorkOnAViewInsideALargerText) {
  const std::string text = "x12y345z";
  const std::string_view middle = std::string_view(text).substr(1, 5);  // "12y34"
  // Offsets count from the start of the view, so "34" is at 3 and not 4, and the 5 behind the
  // view's end is left out.
  const std::vector<RegexMatch> expected{{"12", 0, 2}, {"34", 3, 2}};
  EXPECT_EQ(Regex("\\d+").Matches(middle), expected);
}

TEST(RegexTest, EmptyMatchesAdvance) {
  // The empty match at 0, before the b, must not stop or repeat the search; the next one starts at
  // 1.
  const auto matches = Regex("a*").Matches("baa");
  ASSERT_FALSE(matches.empty());
  EXPECT_EQ(matches.front(), (RegexMatch{"", 0, 0}));
  EXPECT_EQ(matches[1], (RegexMatch{"aa", 1, 2}));
}

TEST(RegexTest, MalformedPatternIsAnArgumentError) {
  EXPECT_THROW(Regex("(\\d+"), ArgumentError);
  EXPECT_THROW(Regex("[a-"), ArgumentError);
}

TEST(RegexTest, OneCompiledPatternServesSeveralThreads) {
  const Regex chunks("\\d+|\\D+");
  std::vector<std::thread> threads;
  std::vector<size_t> counts(4);
  for (size_t t = 0; t < counts.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) counts[t] += chunks.Matches("a1b22c333").size();
    });
  }
  for (auto& thread : threads) thread.join();
  // The text splits into six chunks, a, 1, b, 22, c and 333, in each of the 200 rounds.
  for (size_t count : counts) EXPECT_EQ(count, 200u * 6);
}

}  // namespace
}  // namespace platform::core
