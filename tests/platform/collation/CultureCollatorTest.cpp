/*
 * Checks that CultureCollator orders texts by the current culture's language, puts absent texts
 * first and copes with invalid UTF-8. The language is not an argument: a test picks it with
 * Culture::SetCurrent, which holds for the calling thread.
 */
#include "platform/collation/CultureCollator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "platform/core/Culture.h"

namespace platform::collation {
namespace {

using core::Culture;

class CultureCollatorTest : public ::testing::Test {
 protected:
  // Otherwise a language set by one test would decide the order in the next.
  void TearDown() override { Culture::SetCurrent(Culture::Invariant()); }
};

TEST_F(CultureCollatorTest, TextsGoInTheOrderOfTheCurrentCulturesLanguage) {
  struct Case {
    const char* Culture;
    const char* First;
    const char* Second;
  };
  // Swedish puts Ä after Z, the other cultures here sort it with A. Accent and case only break
  // ties: "a" comes before "A", yet "A" before "b".
  const Case cases[] = {
      {"de", "Äpfel", "Zucker"}, {"en-US", "Äpfel", "Zucker"}, {"", "Äpfel", "Zucker"},
      {"sv", "Zucker", "Äpfel"}, {"de", "Apfel", "Äpfel"},     {"de", "a", "A"},
      {"de", "A", "b"},          {"de", "Item10", "ItemA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Culture << ": " << c.First << " < " << c.Second);
    Culture::SetCurrent(Culture::Get(c.Culture));
    EXPECT_LT(CultureCollator::Compare(c.First, c.Second), 0);
    EXPECT_GT(CultureCollator::Compare(c.Second, c.First), 0);
    EXPECT_EQ(CultureCollator::Compare(c.First, c.First), 0);
  }
}

TEST_F(CultureCollatorTest, AnAbsentTextComesFirst) {
  const std::optional<std::string> none;
  EXPECT_EQ(CultureCollator::CompareOptional(none, std::optional<std::string>("")), -1);
  EXPECT_EQ(CultureCollator::CompareOptional(std::optional<std::string>("a"), none), 1);
  EXPECT_EQ(CultureCollator::CompareOptional(none, none), 0);
  EXPECT_LT(CultureCollator::CompareOptional(std::optional<std::string>("Ä"),
                                             std::optional<std::string>("B")),
            0);
}

TEST_F(CultureCollatorTest, EachThreadSortsByItsOwnCulture) {
  // Repeated so that the two threads overlap. If they shared one culture, one of them would at
  // some point see the other's sign.
  const auto sorts = [](const char* culture, int expected) {
    Culture::SetCurrent(Culture::Get(culture));
    bool right = true;
    for (int i = 0; i < 2000; ++i)
      right = right && CultureCollator::Compare("Äpfel", "Zucker") == expected;
    return right;
  };
  bool swedish = false;
  std::thread other([&] { swedish = sorts("sv", 1); });
  const bool german = sorts("de", -1);
  other.join();
  EXPECT_TRUE(german);
  EXPECT_TRUE(swedish);
}

TEST_F(CultureCollatorTest, BrokenTextStillCompares) {
  // The bytes FF and FE never occur in valid UTF-8.
  const std::string broken = "a\xff\xfe";
  EXPECT_EQ(CultureCollator::Compare(broken, broken), 0);
  EXPECT_LT(CultureCollator::Compare("a", broken), 0);
}

}  // namespace
}  // namespace platform::collation
