/*
 * Checks that the page shows the features of the current context as switches nobody can change,
 * along with its title, version and footer link. ShowFor builds the page around a fake context,
 * which may be null, and shows it inside a navigation page. The tests then find cells by their
 * displayed text and tap them, while WebBrowser records the addresses that would be opened.
 */
#include "pages/FeatureFlagPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ios/app/WebBrowser.h"
#include "platform/ui/Cell.h"
#include "platform/ui/NavigationPage.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeCurrentContext.h"
#include "velkaro/BuildSettings.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::ios::WebBrowser;

class FeatureFlagPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // The record of opened addresses is shared by the whole process, so it is cleared before and
    // after each test.
    WebBrowser::Reset();
  }
  void TearDown() override {
    WebBrowser::Reset();
    PageFixture::TearDown();
  }

  void ShowFor(std::shared_ptr<const RightsSet> context) {
    // May be called again within a test: page then refers to the newest page, and cells are looked
    // up afresh.
    page = std::make_shared<FeatureFlagPage>(
        std::make_shared<testing::FakeCurrentContext>(std::move(context)));
    Show(std::make_shared<ui::NavigationPage>(page));
  }
  // The text must belong to a cell that is currently shown. The cast throws std::bad_cast if that
  // cell isn't a switch.
  ui::SwitchCell& Feature(const std::optional<std::string>& text) const {
    return dynamic_cast<ui::SwitchCell&>(*harness.FindByText(Text(text)));
  }
  // The order of the three values is the order used in the Expected lists below.
  std::vector<bool> Switches() const {
    return {Feature(TextResourceSet1::FeatureText1()).On(),
            Feature(TextResourceSet1::FeatureText2()).On(),
            Feature(TextResourceSet3::SettingsTitleText()).On()};
  }

  std::shared_ptr<FeatureFlagPage> page;
};

TEST_F(FeatureFlagPageTest, SwitchesShowTheContextsFeaturesAndCannotBeSwitched) {
  struct Case {
    const char* Name;
    std::shared_ptr<const RightsSet> Context;
    std::vector<bool> Expected;
  };
  // A null context and one without features must both leave all switches off. In the last case the
  // two names turn on the first and third switch and leave the second off, giving true, false,
  // true.
  const Case cases[] = {
      {"no context", nullptr, {false, false, false}},
      {"no features", std::make_shared<const RightsSet>(), {false, false, false}},
      {"first and third",
       std::make_shared<const RightsSet>(
           RightsSet{.FeatureNames = std::vector<std::string>{"RemoteCommands", "Parameters"}}),
       {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowFor(c.Context);
    EXPECT_EQ(Switches(), c.Expected);
    // The cases have these two switches off twice and on once, so taps are tried from both states.
    for (auto* cell : {&Feature(TextResourceSet1::FeatureText1()),
                       &Feature(TextResourceSet3::SettingsTitleText())}) {
      EXPECT_FALSE(cell->IsEnabled());
      // The result of the tap is ignored. What counts is that the switches, read again after
      // settling, haven't changed.
      harness.Tap(*cell);
    }
    Settle();
    EXPECT_EQ(Switches(), c.Expected);
  }
}

TEST_F(FeatureFlagPageTest, ShowsTitleVersionAndFeatures) {
  ShowFor(nullptr);
  const auto image = Screenshot();
  EXPECT_EQ(page->Title(), Text(TextResourceSet3::FeatureFlagTitleText()));
  EXPECT_EQ(page->IconImageSource(),
            ui::ImageSource::FromFile(std::string(FeatureFlagViewModel::IconName)));
  for (const auto& text :
       {Text(TextResourceSet1::VersionCaptionText()), Text(TextResourceSet1::FeatureText2())}) {
    EXPECT_TRUE(ShowsText(image, text)) << text;
  }
  const auto& version = dynamic_cast<const ui::TextCell&>(
      *harness.FindByText(Text(TextResourceSet1::VersionCaptionText())));
  // The version is compared with the view model's text, so the test doesn't depend on a particular
  // build.
  EXPECT_EQ(version.Detail(), page->ViewModel->AppInfoText.Get());
  EXPECT_FALSE(version.IsEnabled());
}

TEST_F(FeatureFlagPageTest, OnlyTheSecondFooterTextOpensTheLink) {
  ShowFor(nullptr);
  const auto image = Screenshot();
  ASSERT_TRUE(ShowsText(image, "Velkaro"));
  // The result isn't asserted, since this text has no action. The empty list after settling is the
  // check.
  harness.Tap(*harness.FindByText("Velkaro"));
  Settle();
  EXPECT_TRUE(WebBrowser::OpenedUrls().empty());
  ASSERT_TRUE(harness.Tap(*harness.FindByText("velkaro.app")));
  Settle();
  // Comparing the whole list proves that exactly one address was opened, and that it is the one
  // from the build settings.
  EXPECT_EQ(WebBrowser::OpenedUrls(),
            std::vector<std::string>{std::string(build::InfoLinkAddress)});
}

}  // namespace
}  // namespace velkaro::test
