/*
 * Tests two comparers for optional strings. One treats a whole text as a number if it can; the
 * other splits it into runs of digits and other characters and compares run by run. Absent values
 * are allowed in both, and letters follow the current culture. A table-driven helper checks single
 * pairs, and further tests cover a culture switch, very long input and use as a sort comparer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/rx/DerivedListOptions.h"
#include "util/NaturalSortComparer.h"
#include "util/NumericStringComparer.h"

namespace velkaro {
namespace {

using Text = std::optional<std::string>;

// The result is compared exactly, so it must be -1, 0 or 1 and not just have the right sign.
struct Case {
  Text x, y;
  int expected;
};

// Each case both ways round: the comparers must be antisymmetric.
template <class Comparer>
void ExpectOrders(const Comparer& comparer, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const std::string label = c.x.value_or("<absent>") + " vs " + c.y.value_or("<absent>");
    EXPECT_EQ(comparer.Compare(c.x, c.y), c.expected) << label;
    EXPECT_EQ(comparer.Compare(c.y, c.x), -c.expected) << label;
  }
}

TEST(NumericStringComparerTest, NumbersFirstInNumericOrderThenTextsInTheCulturesOrder) {
  // Spaces around a number and a plus sign are accepted, so " 7 " equals "+7". "1 2" is no number
  // and sorts after "2" as text. An absent value lies between the groups: after the numbers,
  // before the texts.
  ExpectOrders(NumericStringComparer(), {
                                            {"2", "10", -1},
                                            {"10", "A", -1},
                                            {"A", "B", -1},
                                            {"a", "B", -1},
                                            {"Äpfel", "Zucker", -1},
                                            {"Äpfel", "apfel", 1},
                                            {"-5", "3", -1},
                                            {" 7 ", "+7", 0},
                                            {"1 2", "2", 1},
                                            {"2147483648", "5", 1},
                                            {std::nullopt, "A", -1},
                                            {std::nullopt, "1", 1},
                                            {std::nullopt, std::nullopt, 0},
                                        });
}

TEST(NaturalSortComparerTest, RunsOfDigitsByValueAndOtherRunsByTheCulturesOrder) {
  // Both texts have 25 digits and differ in the last one, 8 against 9. That is beyond 64-bit
  // integers, and a double would round the difference away.
  const std::string long25 = "Item" + std::string(24, '9') + "8";
  const std::string long25Next = "Item" + std::string(25, '9');
  // Leading zeros don't count, so "Item02" equals "Item2", and nineteen zeros before a 7 still
  // sort before 8. The first differing run decides: "A1" follows "a2" because of the letter,
  // whatever the digits say.
  ExpectOrders(NaturalSortComparer::Instance(),
               {
                   {"Item2", "Item10", -1},
                   {"Item10", "ItemA", -1},
                   {"Box", "Box1", -1},
                   {"Item02", "Item2", 0},
                   {"a1b", "a1c", -1},
                   {"A1", "a2", 1},
                   {"Äpfel2", "Zucker1", -1},
                   {"1", "a", -1},
                   {"", "a", -1},
                   {long25, long25Next, -1},
                   {"Item" + std::string(19, '0') + "7", "Item8", -1},
                   {"Item9", long25, -1},
                   {std::nullopt, "", -1},
                   {std::nullopt, std::nullopt, 0},
               });
  EXPECT_TRUE(NaturalSortComparer::IsNumberChunk("0123"));
  EXPECT_FALSE(NaturalSortComparer::IsNumberChunk("12a"));
  EXPECT_FALSE(NaturalSortComparer::IsNumberChunk(""));
  // A sign is not part of a digit run.
  EXPECT_FALSE(NaturalSortComparer::IsNumberChunk("-1"));
}

TEST(NaturalSortComparerTest, BothComparersFollowTheCurrentCulture) {
  // Swedish puts Ä after Z, the reverse of the order expected in the tables above.
  platform::core::Culture::SetCurrent(platform::core::Culture::Get("sv"));
  EXPECT_EQ(NumericStringComparer().Compare("Zucker", "Äpfel"), -1);
  EXPECT_EQ(NaturalSortComparer::Instance().Compare("Zucker1", "Äpfel1"), -1);
  // The current culture is shared state that the other tests rely on.
  platform::core::Culture::SetCurrent(platform::core::Culture::Invariant());
}

TEST(NaturalSortComparerTest, ALongServerTextComparesWithoutRecursion) {
  const std::string digits(200000, '7');
  std::string words;
  // Gives 20000 words and 20000 numbers in turn, so a comparer that called itself for each run
  // would go 40000 calls deep.
  for (int i = 0; i < 20000; ++i) words += "ab" + std::to_string(i);
  EXPECT_EQ(NaturalSortComparer::Instance().Compare(digits, digits + "1"), -1);
  EXPECT_EQ(NaturalSortComparer::Instance().Compare(words, words), 0);
  EXPECT_EQ(NaturalSortComparer::Instance().Compare(std::string(200000, 'x'), "y"), -1);
}

TEST(NaturalSortComparerTest, BothComparersSortThroughADerivedListsComparer) {
  Text none;
  std::vector<Text> keys{"10", "B", none, "2", "a"};
  platform::rx::DerivedListOptions<Text, Text> numeric{.Comparer = NumericStringComparer()};
  // The sort wants a yes or no for "comes before", so the three-way result is tested for being
  // negative.
  std::stable_sort(keys.begin(), keys.end(),
                   [&](const Text& a, const Text& b) { return numeric.Comparer(a, b) < 0; });
  EXPECT_EQ(keys, (std::vector<Text>{"2", "10", none, "a", "B"}));

  std::vector<Text> names{"Item10", "Item2", none, "Box1", "Box"};
  platform::rx::DerivedListOptions<Text, Text> natural{.Comparer = NaturalSortComparer::Instance()};
  std::stable_sort(names.begin(), names.end(),
                   [&](const Text& a, const Text& b) { return natural.Comparer(a, b) < 0; });
  // The absent name leads, and "Box" precedes "Box1" because it runs out first.
  EXPECT_EQ(names, (std::vector<Text>{none, "Box", "Box1", "Item2", "Item10"}));
}

}  // namespace
}  // namespace velkaro
