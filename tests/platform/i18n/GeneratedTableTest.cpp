#include <gtest/gtest.h>

#include <cstdlib>

#include "i18ntests/Farewells.h"
#include "i18ntests/Greetings.h"

namespace platform::i18n::tests {
namespace {

using core::Culture;

class GeneratedTableTest : public ::testing::Test {
 protected:
  void SetUp() override { Culture::SetCurrentUi(Culture::Get("de")); }
  void TearDown() override {
    Greetings::SetCulture(nullptr);
    Farewells::SetCulture(nullptr);
    Culture::SetCurrentUi(Culture::Invariant());
  }
};

// In a process of its own, where nothing has touched either table yet.
TEST_F(GeneratedTableTest, AFirstGetterCreatesOnlyItsOwnTablesCatalog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool untouched = !Greetings::Table().HasCatalog() && !Farewells::Table().HasCatalog();
        const bool answered = Farewells::SharedToo() == "Geteilt";
        const bool onlyItsOwn = Farewells::Table().HasCatalog() && !Greetings::Table().HasCatalog();
        const bool kept = &Farewells::TextCatalog() == &Farewells::TextCatalog();
        std::exit(untouched && answered && onlyItsOwn && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(GeneratedTableTest, GettersFollowTheTablesCultureAndElseTheUiCulture) {
  EXPECT_EQ(Greetings::Hello(), "Hallo");
  Greetings::SetCulture(&Culture::Get("de-CH"));
  const std::optional<std::string> before = Greetings::Bye();
  EXPECT_EQ(Greetings::Hello(), "Grüezi");
  EXPECT_EQ(before, "Tschüss");
  EXPECT_EQ(Farewells::SharedToo(), "Geteilt") << "the other table keeps its own culture";

  Greetings::SetCulture(&Culture::Get("fr"));
  EXPECT_EQ(Greetings::Hello(), "Bonjour");
  EXPECT_EQ(Greetings::Bye(), "Goodbye");
  EXPECT_EQ(before, "Tschüss");

  Greetings::SetCulture(nullptr);
  EXPECT_EQ(Greetings::Culture(), nullptr);
  EXPECT_EQ(Greetings::Hello(), "Hallo");
}

TEST_F(GeneratedTableTest, KeyOnlyLookupIgnoresTheTablesCulture) {
  Greetings::SetCulture(&Culture::Get("fr"));
  EXPECT_EQ(Greetings::TextCatalog().Lookup("hello"), "Hallo");
  EXPECT_EQ(Greetings::TextCatalog().Lookup("nowhere"), std::nullopt);
}

TEST_F(GeneratedTableTest, SharedKeysAnswerFromTheTableAsked) {
  Culture::SetCurrentUi(Culture::Invariant());
  EXPECT_EQ(Greetings::Shared(), "Shared in greetings");
  EXPECT_EQ(Farewells::SharedToo(), "Shared in farewells");
}

TEST_F(GeneratedTableTest, GettersAreFoundByExactName) {
  const GetterMap& getters = Greetings::Getters();
  ASSERT_EQ(getters.size(), 4u);
  ASSERT_TRUE(getters.contains("Lines"));
  Culture::SetCurrentUi(Culture::Invariant());
  EXPECT_EQ(getters.at("Lines")(), "one\ntwo");
  EXPECT_FALSE(getters.contains("lines"));
}

}  // namespace
}  // namespace platform::i18n::tests
