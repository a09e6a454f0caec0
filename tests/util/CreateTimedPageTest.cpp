/*
 * Checks the telemetry that a page made by CreateTimedPage sends as it appears, disappears and is
 * removed. A virtual clock moves only when a test advances it, so the reported milliseconds are
 * exact. The captured telemetry service is registered in the locator before a page is created, and
 * the tests compare its lines as text.
 */
#include "util/CreateTimedPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Harness.h"
#include "platform/ui/Navigation.h"
#include "tests/support/CapturedTelemetry.h"

namespace velkaro {
namespace {

using platform::core::TimeSpan;

struct TimedViewModel {};

class TimedPage final : public platform::ui::ContentPage {
 public:
  explicit TimedPage(std::shared_ptr<TimedViewModel> viewModel) : ViewModel(std::move(viewModel)) {}
  std::shared_ptr<TimedViewModel> ViewModel;
};

class CreateTimedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = platform::async::VirtualClock::Install();
    platform::locator::Locator::Current().RegisterConstant<TelemetryService>(telemetry_);
  }
  void TearDown() override {
    // Pending work runs while the clock and the telemetry service are still in place; only then
    // are they taken away.
    platform::async::MainLoop::Instance().RunUntilIdle();
    platform::locator::Locator::Current().Reset();
    platform::core::SetCurrentClock(nullptr);
  }

  void Advance(double milliseconds) { clock_->Advance(TimeSpan::FromMilliseconds(milliseconds)); }
  std::shared_ptr<TimedPage> Create() {
    return CreateTimedPage<TimedViewModel, TimedPage>(
        [this] {
          // Moves the clock while the view model is being made, which is the time reported as
          // PhaseMs=40.
          Advance(40);
          return std::make_shared<TimedViewModel>();
        },
        [](std::shared_ptr<TimedViewModel> viewModel) {
          return std::make_shared<TimedPage>(std::move(viewModel));
        });
  }
  static bool HasHandlers(TimedPage& page) {
    return page.Appearing().HasHandlers() || page.Disappearing().HasHandlers() ||
           page.Removed().HasHandlers();
  }

  std::shared_ptr<platform::async::VirtualClock> clock_;
  const std::shared_ptr<testing::CapturedTelemetry> telemetry_ =
      std::make_shared<testing::CapturedTelemetry>();
  platform::ui::Application application_;
  platform::ui::Harness harness_;
};

TEST_F(CreateTimedPageTest, EachShowingReportsUntilThePageIsRemoved) {
  const std::shared_ptr<TimedPage> page = Create();
  ASSERT_TRUE(page->ViewModel);
  // With the 40 ms of creation this makes 500 ms until the page first appears, the figure for
  // FirstResultMs and CompletedMs.
  Advance(460);
  application_.SetMainPage(page);
  Advance(300);
  const auto over = std::make_shared<platform::ui::ContentPage>();
  // The task is dropped here, and running the loop until idle finishes the navigation.
  static_cast<void>(page->GetNavigation().PushModal(over, false));
  platform::async::MainLoop::Instance().RunUntilIdle();
  // The page is covered during these 100 ms, so they count towards neither display time.
  Advance(100);
  static_cast<void>(page->GetNavigation().PopModal(false));
  platform::async::MainLoop::Instance().RunUntilIdle();
  Advance(50);
  application_.SetMainPage(std::make_shared<platform::ui::ContentPage>());

  const std::string load =
      "Load_TimedPage PhaseMs=40 FirstResultMs=500 CompletedMs=500 ItemCount=none";
  // The second appearance comes 900 ms after the start but repeats the load line with 500, so the
  // load figures stay those of the first. The display time starts anew: 300 ms, then 50 ms.
  EXPECT_EQ(telemetry_->Lines(),
            (std::vector<std::string>{load, "Display_TimedPage DisplayMs=300", load,
                                      "Display_TimedPage DisplayMs=50"}));
  // The hooks went with their handlers: the page reports nothing more.
  EXPECT_FALSE(HasHandlers(*page));
  telemetry_->Clear();
  page->Appearing().Raise({page.get()});
  page->Disappearing().Raise({page.get()});
  EXPECT_TRUE(telemetry_->Lines().empty());
}

TEST_F(CreateTimedPageTest, ADisappearanceBeforeAnyAppearanceReportsNoTime) {
  const std::shared_ptr<TimedPage> page = Create();
  Advance(200);
  page->Disappearing().Raise({page.get()});
  // The 200 ms since creation are not taken for display time, and no load line is sent. The page
  // was not removed, so its handlers stay.
  EXPECT_EQ(telemetry_->Lines(), (std::vector<std::string>{"Display_TimedPage DisplayMs=0"}));
  EXPECT_TRUE(HasHandlers(*page));
}

}  // namespace
}  // namespace velkaro
