/*
 * Checks the three generated-style text tables through their static getters, their catalogs and
 * their getter maps. A getter answers in its table's own culture if one is set, otherwise in the
 * thread's UI culture and that culture's parents. A lookup by key through the catalog leaves the
 * table culture out. The table cultures are static state shared by all tests, so the fixture
 * clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Culture.h"
#include "resources/TextResourceHolder.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet2.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {
namespace {

using platform::core::Culture;

// Every test starts with no table culture set and the UI culture invariant, and leaves it so.
class TextTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    TextResourceSet1::SetCulture(nullptr);
    TextResourceSet2::SetCulture(nullptr);
    TextResourceSet3::SetCulture(nullptr);
    Culture::SetCurrentUi(Culture::Invariant());
  }
};

TEST_F(TextTablesTest, TableCultureSwitchesTheLanguageOfLaterCalls) {
  // Held as a copy, to show further down that a text already handed out stays "Cancel" after the
  // table turns German.
  const std::optional<std::string> before = TextResourceSet1::CancelText();
  EXPECT_EQ(before, "Cancel");

  TextResourceSet1::SetCulture(&Culture::Get("de"));
  EXPECT_EQ(TextResourceSet1::Culture(), &Culture::Get("de"));
  EXPECT_EQ(TextResourceSet1::CancelText(), "Abbrechen");
  EXPECT_EQ(before, "Cancel");
  // The other tables keep their own culture.
  EXPECT_EQ(TextResourceSet2::WarningText(), "Attention");
  EXPECT_EQ(TextResourceSet3::ChartNoDataText(), "No data");

  TextResourceSet1::SetCulture(nullptr);
  EXPECT_EQ(TextResourceSet1::Culture(), nullptr);
  EXPECT_EQ(TextResourceSet1::CancelText(), "Cancel");
}

TEST_F(TextTablesTest, WithoutTableCultureTheUiCultureAndItsParentsDecide) {
  // No table culture is set, so "de-CH" decides and "Keine Daten" is the German text; "en-GB"
  // leads to the English one.
  Culture::SetCurrentUi(Culture::Get("de-CH"));
  EXPECT_EQ(TextResourceSet3::ChartNoDataText(), "Keine Daten");
  Culture::SetCurrentUi(Culture::Get("en-GB"));
  EXPECT_EQ(TextResourceSet3::ChartNoDataText(), "No data");
  // A table culture wins over the UI culture.
  TextResourceSet3::SetCulture(&Culture::Get("en"));
  Culture::SetCurrentUi(Culture::Get("de"));
  EXPECT_EQ(TextResourceSet3::ChartNoDataText(), "No data");
}

TEST_F(TextTablesTest, KeyLookupThroughTheCatalogFollowsTheUiCultureOnly) {
  // The two cultures disagree on purpose: the getter would follow "en", but the catalog lookup
  // follows the UI culture "de".
  TextResourceSet3::SetCulture(&Culture::Get("en"));
  Culture::SetCurrentUi(Culture::Get("de"));
  EXPECT_EQ(TextResourceSet3::TextCatalog().Lookup("ChartNoDataText"), "Keine Daten");
  EXPECT_EQ(TextResourceSet3::TextCatalog().Lookup("NoSuchKey"), std::nullopt);
}

TEST_F(TextTablesTest, SharedKeysAnswerFromTheTableAsked) {
  // Only the first table is switched to German. The third answers the matching texts in English,
  // which shows that the same key in two tables is looked up separately.
  TextResourceSet1::SetCulture(&Culture::Get("de"));
  EXPECT_EQ(TextResourceSet1::YesText(), "Ja");
  EXPECT_EQ(TextResourceSet3::TrueText(), "Yes");
  EXPECT_EQ(TextResourceSet1::NoText(), "Nein");
  EXPECT_EQ(TextResourceSet3::FalseText(), "No");
  EXPECT_EQ(TextResourceSet1::SearchText(), "Suche");
  EXPECT_EQ(TextResourceSet3::SearchListCaption(), "Search");
  for (const char* key : {"YesText", "NoText", "SearchText"}) {
    EXPECT_TRUE(TextResourceSet1::TextCatalog().Lookup(key).has_value()) << key;
    EXPECT_TRUE(TextResourceSet3::TextCatalog().Lookup(key).has_value()) << key;
  }
}

TEST_F(TextTablesTest, GettersAreFoundByTheirExactNames) {
  TextResourceSet3::SetCulture(&Culture::Get("de"));
  const auto& getters = TextResourceSet3::Getters();
  // An assertion rather than an expectation, because at() on the next line throws for a name that
  // is not there.
  ASSERT_TRUE(getters.contains("ElapsedDaysText"));
  EXPECT_EQ(getters.at("ElapsedDaysText")(), "vor {0} Tg.");
  EXPECT_FALSE(getters.contains("elapseddaystext"));
  // Each map holds its own table's names: "CancelText" is a getter of the first table and is not
  // found in the third.
  EXPECT_FALSE(getters.contains("CancelText"));
  EXPECT_EQ(TextResourceSet1::Getters().at("CancelText")(), "Cancel");
  EXPECT_FALSE(TextResourceSet2::Getters().contains(""));
}

TEST_F(TextTablesTest, TablesHoldTheirNumberOfGetters) {
  // The counts are exact, so adding or removing a getter means changing the number here too.
  EXPECT_EQ(TextResourceSet1::Getters().size(), 168u);
  EXPECT_EQ(TextResourceSet2::Getters().size(), 24u);
  EXPECT_EQ(TextResourceSet3::Getters().size(), 316u);
}

TEST_F(TextTablesTest, EachTableHasACatalogOfItsOwn) {
  // Comparing addresses shows that repeated calls hand out the same catalog object instead of
  // building another.
  EXPECT_EQ(&TextResourceSet2::TextCatalog(), &TextResourceSet2::TextCatalog());
  EXPECT_NE(TextResourceSet1::TextCatalog().BaseName(), TextResourceSet2::TextCatalog().BaseName());
  EXPECT_NE(TextResourceSet2::TextCatalog().BaseName(), TextResourceSet3::TextCatalog().BaseName());
}

// In a process of its own, where no table has been touched yet.
TEST(TextTablesCatalogTest, AFirstGetterCallBuildsOnlyItsOwnTablesCatalog) {
  // The threadsafe style runs the test program again for the child process. Catalogs that earlier
  // tests built in this process are therefore not there, and the "untouched" check can hold.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code: 0 if no catalog existed at first, the getter
  // answered, and afterwards the second table alone had one.
  EXPECT_EXIT(
      {
        const bool untouched = !TextResourceSet1::Table().HasCatalog() &&
                               !TextResourceSet2::Table().HasCatalog() &&
                               !TextResourceSet3::Table().HasCatalog();
        const bool answered = TextResourceSet2::WarningText().has_value();
        const bool onlyItsOwn = TextResourceSet2::Table().HasCatalog() &&
                                !TextResourceSet1::Table().HasCatalog() &&
                                !TextResourceSet3::Table().HasCatalog();
        std::exit(untouched && answered && onlyItsOwn ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TextResourceHolderTest, KeepsOneTableObjectPerHolder) {
  const TextResourceHolder first;
  const TextResourceHolder second;
  // A holder gives the same table object at each call, while two holders do not share theirs.
  EXPECT_EQ(&first.Texts(), &first.Texts());
  EXPECT_NE(&first.Texts(), &second.Texts());
}

}  // namespace
}  // namespace velkaro
