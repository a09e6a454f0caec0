/*
 * Checks the colours the app sets for native controls, first as stored values for each control
 * class, then on a button and on a navigation bar drawn to a picture. The fixture applies the
 * configuration before each test makes its controls, since the colours are taken up by controls
 * made afterwards. The stored values are process-wide, so they are reset after each test.
 */
#include "shell/AppearanceConfigurator.h"

#include <gtest/gtest.h>

#include "platform/ios/app/Window.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/Toolkit.h"
#include "shell/AppColors.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro {
namespace {

using platform::render::testing::Near;

// Init comes first so that renderers are registered for the tests that create controls. TearDown
// clears the colours as well as the renderers; otherwise controls in later tests of the same
// process would still be tinted.
class AppearanceConfiguratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Toolkit::Init();
    AppearanceConfigurator::Apply();
  }
  void TearDown() override {
    platform::ui::Appearance::Reset();
    platform::ui::RendererRegistry::Reset();
  }
};

TEST_F(AppearanceConfiguratorTest, SetsTheAppsColoursOnEachControlClass) {
  const auto color = [](const char* nativeClass, const char* property) {
    return platform::ui::Appearance::For(nativeClass).Colors().at(property);
  };
  EXPECT_EQ(color("NavigationBar", "BarTintColor"), AppColors::PrimaryColor());
  EXPECT_EQ(color("NavigationBar", "TintColor"), AppColors::SecondaryColor());
  EXPECT_EQ(color("NavigationBar", "TitleTextColor"), AppColors::BarTitleColor());
  // Each class is listed with the number of colours it should have, and every one of them must be
  // the primary colour. The count catches what the value check can't: if Switch lost one of its
  // three colours, the remaining two would still match.
  for (const auto& [nativeClass, count] :
       std::vector<std::pair<const char*, std::size_t>>{{"TabBar", 1},
                                                        {"Switch", 3},
                                                        {"SearchBar", 1},
                                                        {"ActivityIndicator", 1},
                                                        {"PageControl", 2},
                                                        {"TextField", 1},
                                                        {"Button", 2}}) {
    const auto& colors = platform::ui::Appearance::For(nativeClass).Colors();
    EXPECT_EQ(colors.size(), count) << nativeClass;
    for (const auto& [property, value] : colors) {
      EXPECT_EQ(value, AppearanceConfigurator::PrimaryColor) << nativeClass << " " << property;
    }
  }
}

TEST_F(AppearanceConfiguratorTest, AButtonMadeAfterwardsTakesThePrimaryTintAndTitle) {
  platform::ui::Button button;
  platform::ui::NativeView& native = platform::ui::RendererRegistry::RendererFor(button).View();
  EXPECT_EQ(native.GetColor("TintColor"), AppColors::PrimaryColor());
  EXPECT_EQ(native.GetColorForState("TitleColor", 0), AppColors::PrimaryColor());
}

TEST_F(AppearanceConfiguratorTest, ANavigationPageMadeAfterwardsShowsItsBarInTheAppsColours) {
  platform::ios::tests::TempFolder folder;
  auto application = std::make_shared<platform::ui::Application>();
  auto page = std::make_shared<platform::ui::ContentPage>();
  page->SetTitle("Readings");
  application->SetMainPage(std::make_shared<platform::ui::NavigationPage>(page));
  platform::ios::Window window(platform::ui::Size{320, 200});
  window.Show(application);
  window.Screenshot(folder.Path() / "bar.png");
  const auto shot = platform::render::ImageSurface::ReadPng((folder.Path() / "bar.png").string());
  // (4, 4) is near the bar's top left corner, away from the centred title, so it shows the plain
  // background.
  EXPECT_TRUE(Near(shot.PixelAt(4, 4), AppColors::PrimaryColor(), 2));
  // The title's white ink in the middle of the bar.
  bool title = false;
  // Searches the 80 columns around the middle of the 320 wide window, x 120 to 199, in the top 44
  // rows, and stops at the first match. A search avoids tying the test to exact glyph positions,
  // and the tolerance of 30 allows for softened text edges, against 2 for the flat bar.
  for (int x = 120; x < 200 && !title; ++x) {
    for (int y = 0; y < 44 && !title; ++y)
      title = Near(shot.PixelAt(x, y), AppColors::BarTitleColor(), 30);
  }
  EXPECT_TRUE(title);
}

}  // namespace
}  // namespace velkaro
