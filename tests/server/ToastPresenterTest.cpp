/*
 * Checks that a toast asked for through the presenter reaches the dialog service only once the
 * main thread has run, keeps its text untouched, is hidden when its handle is disposed and is
 * painted over the page. The dialog service is one instance for the whole program, so it is reset
 * on both sides of a test, while the application and its window are new each time. RunUntilIdle
 * carries out what ShowToast and Dispose have queued, so it has to come before the assertions that
 * depend on it.
 */
#include "server/ToastPresenter.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/async/MainLoop.h"
#include "platform/dialogs/DialogService.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Harness.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro::test {
namespace {

using platform::dialogs::DialogService;

class ToastPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application.SetMainPage(std::make_shared<platform::ui::ContentPage>());
    harness.LayOut(360, 640);
    harness.RunUntilIdle();
    DialogService::Instance().Reset();
  }
  void TearDown() override {
    // The loop is drained after the reset, so that work still queued runs while this test's
    // application and harness exist and not in the next test.
    DialogService::Instance().Reset();
    platform::async::MainLoop::Instance().RunUntilIdle();
  }

  platform::ui::Application application;
  platform::ui::Harness harness;
};

TEST_F(ToastPresenterTest, ShowsTheMessageAsItStandsUntilItsHandleIsDisposed) {
  // The percent sign, braces and %s would come out changed if the message were taken as a format.
  const char* const message = "Saved 100% of {0} {} %s";
  const auto handle = ToastPresenter().ShowToast(message);
  // Nothing waits for the main thread, which shows the toast later.
  EXPECT_TRUE(DialogService::Instance().Toasts().empty());
  harness.RunUntilIdle();
  auto toasts = DialogService::Instance().Toasts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].Text, message);
  EXPECT_EQ(toasts[0].Duration, DialogService::kDefaultToastDuration);
  EXPECT_TRUE(toasts[0].Shown);
  EXPECT_FALSE(toasts[0].Hidden);

  handle.Dispose();
  harness.RunUntilIdle();
  EXPECT_TRUE(DialogService::Instance().Toasts().at(0).Hidden);
}

TEST_F(ToastPresenterTest, TheToastIsDrawnOverThePage) {
  const platform::render::ScreenRenderer renderer;
  platform::ios::tests::TempFolder folder;
  const std::string before = folder.File("before.png");
  const std::string after = folder.File("after.png");
  renderer.RenderToPng(harness.WindowSize(), before);
  const auto handle = ToastPresenter().ShowToast("Saved");
  harness.RunUntilIdle();
  renderer.RenderToPng(harness.WindowSize(), after);

  const auto page = platform::render::ImageSurface::ReadPng(before);
  const auto image = platform::render::ImageSurface::ReadPng(after);
  ASSERT_EQ(image.Width(), 360);
  ASSERT_EQ(image.Height(), 640);
  const platform::render::Rect bottom{0, 450, 360, 150};
  const auto background = page.PixelAt(5, 600);
  // The strip, rows 450 to 599, must be blank without a toast, or ink found there later could be
  // the page's own.
  EXPECT_FALSE(platform::render::testing::InkBounds(page, bottom, background));
  // A box near the bottom, centred, with the text inside it.
  const auto toast = platform::render::testing::InkBounds(image, bottom, background, 60);
  ASSERT_TRUE(toast);
  EXPECT_NEAR(toast->Center().X, 180, 4);
  // The box is inset by 8 at the sides and 4 above and below to leave out its edge, and compared
  // with a pixel 3 inside its left side, so the ink found is the text.
  EXPECT_TRUE(platform::render::testing::InkBounds(
      image,
      platform::render::Rect{toast->X + 8, toast->Y + 4, toast->Width - 16, toast->Height - 8},
      image.PixelAt(static_cast<int>(toast->X + 3), static_cast<int>(toast->Center().Y))));
  handle.Dispose();
}

}  // namespace
}  // namespace velkaro::test
