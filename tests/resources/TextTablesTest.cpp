#include <gtest/gtest.h>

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
  TextResourceSet3::SetCulture(&Culture::Get("en"));
  Culture::SetCurrentUi(Culture::Get("de"));
  EXPECT_EQ(TextResourceSet3::TextCatalog().GetString("ChartNoDataText"), "Keine Daten");
  EXPECT_EQ(TextResourceSet3::TextCatalog().GetString("NoSuchKey"), std::nullopt);
}

TEST_F(TextTablesTest, SharedKeysAnswerFromTheTableAsked) {
  TextResourceSet1::SetCulture(&Culture::Get("de"));
  EXPECT_EQ(TextResourceSet1::YesText(), "Ja");
  EXPECT_EQ(TextResourceSet3::TrueText(), "Yes");
  EXPECT_EQ(TextResourceSet1::NoText(), "Nein");
  EXPECT_EQ(TextResourceSet3::FalseText(), "No");
  EXPECT_EQ(TextResourceSet1::SearchText(), "Suche");
  EXPECT_EQ(TextResourceSet3::SearchListCaption(), "Search");
  for (const char* key : {"YesText", "NoText", "SearchText"}) {
    EXPECT_TRUE(TextResourceSet1::TextCatalog().GetString(key).has_value()) << key;
    EXPECT_TRUE(TextResourceSet3::TextCatalog().GetString(key).has_value()) << key;
  }
}

TEST_F(TextTablesTest, LookupByExactGetterName) {
  TextResourceSet3::SetCulture(&Culture::Get("de"));
  EXPECT_EQ(TextResourceSet3::TextByName("ElapsedDaysText"), "vor {0} Tagen");
  EXPECT_EQ(TextResourceSet3::TextByName("elapseddaystext"), std::nullopt);
  EXPECT_EQ(TextResourceSet3::TextByName("CancelText"), std::nullopt);
  EXPECT_EQ(TextResourceSet1::TextByName("CancelText"), "Cancel");
  EXPECT_EQ(TextResourceSet2::TextByName(""), std::nullopt);
}

TEST_F(TextTablesTest, EachTableHasACatalogOfItsOwn) {
  EXPECT_EQ(&TextResourceSet2::TextCatalog(), &TextResourceSet2::TextCatalog());
  EXPECT_NE(TextResourceSet1::TextCatalog().BaseName(), TextResourceSet2::TextCatalog().BaseName());
  EXPECT_NE(TextResourceSet2::TextCatalog().BaseName(), TextResourceSet3::TextCatalog().BaseName());
}

TEST(TextResourceHolderTest, KeepsOneTableObjectPerHolder) {
  const TextResourceHolder first;
  const TextResourceHolder second;
  EXPECT_EQ(&first.Texts(), &first.Texts());
  EXPECT_NE(&first.Texts(), &second.Texts());
}

}  // namespace
}  // namespace velkaro
