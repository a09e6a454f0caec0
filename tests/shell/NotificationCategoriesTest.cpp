/*
 * Checks the list of notification categories that the app builds: which combinations of alert
 * groups it holds, in which order, with which actions, and in which language the action titles
 * come. Each test sets the preferred language before it builds, because the titles are looked up
 * during the build.
 */
#include "shell/NotificationCategories.h"

#include <gtest/gtest.h>

#include "platform/i18n/BundleStrings.h"
#include "util/NotificationActions.h"

namespace velkaro {
namespace {

using platform::ios::NotificationAction;
using platform::ios::NotificationCategory;

class NotificationCategoriesTest : public ::testing::Test {
 protected:
  // The preferred languages belong to the whole process, so they are reset for the tests that
  // follow.
  void TearDown() override { platform::i18n::BundleStrings::ResetPreferredLanguages(); }
};

TEST_F(NotificationCategoriesTest, OneCategoryPerCombinationWithItsGroupsActionsInBitOrder) {
  platform::i18n::BundleStrings::SetPreferredLanguages({"en"});
  const std::vector<NotificationCategory> categories = NotificationCategories::Build();
  // With heat as 1, health as 2 and system as 4, the entry at index i stands for the combination i
  // + 1. Index 4 is thus 5 = 1 + 4, heat and system.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
      {"heat-category", {"Show heat alerts"}},
      {"health-category", {"Show health alerts"}},
      {"heat-health-category", {"Show heat alerts", "Show health alerts"}},
      {"system-category", {"Show system alerts"}},
      {"heat-system-category", {"Show heat alerts", "Show system alerts"}},
      {"health-system-category", {"Show health alerts", "Show system alerts"}},
      {"heat-health-system-category",
       {"Show heat alerts", "Show health alerts", "Show system alerts"}},
  };
  // Stops the test on a different count, since the loop indexes both lists by the expected size.
  ASSERT_EQ(categories.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const NotificationCategory& category = categories[i];
    EXPECT_EQ(category.Identifier, expected[i].first);
    EXPECT_EQ(category.Options, NotificationCategory::OptionCustomDismissAction);
    EXPECT_TRUE(category.IntentIdentifiers.empty());
    std::vector<std::string> titles;
    for (const NotificationAction& action : category.Actions) {
      titles.push_back(action.Title);
      EXPECT_EQ(action.Options, NotificationAction::OptionForeground);
    }
    EXPECT_EQ(titles, expected[i].second) << category.Identifier;
  }
  EXPECT_EQ(categories[4].Actions[0].Identifier, NotificationActions::Heat.Identifier);
  EXPECT_EQ(categories[4].Actions[1].Identifier, NotificationActions::System.Identifier);
}

TEST_F(NotificationCategoriesTest, TitlesFollowThePreferredLanguageAtBuildTime) {
  // A regional tag: the Swiss one has to find the German titles.
  platform::i18n::BundleStrings::SetPreferredLanguages({"de-CH"});
  // The last category is the combination of all three groups, so one entry shows each title.
  const NotificationCategory all = NotificationCategories::Build().back();
  ASSERT_EQ(all.Actions.size(), 3u);
  EXPECT_EQ(all.Actions[0].Title, "Hitzealarme zeigen");
  EXPECT_EQ(all.Actions[1].Title, "Gesundheitsalarme zeigen");
  EXPECT_EQ(all.Actions[2].Title, "Systemalarme zeigen");
}

}  // namespace
}  // namespace velkaro
