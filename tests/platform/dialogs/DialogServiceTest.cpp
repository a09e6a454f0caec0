/*
 * Checks the dialog service's loading overlay, toasts and action sheets without a real screen.
 * Show and hide calls are posted to the main loop, so a test makes its calls, runs the loop and
 * then reads the service's state. Answers such as CancelLoading or ChooseSheetOption act on the
 * shown dialog at once and report whether there was one to act on. Service and loop are shared by
 * the whole process, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/dialogs/DialogService.h"

namespace platform::dialogs {
namespace {

class DialogServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the virtual clock installed, toast durations pass through RunFor and not through real
    // waiting.
    clock = async::VirtualClock::Install();
    dialogs.Reset();
  }
  void TearDown() override {
    // Posted work has to run before the reset; left in the queue, it could show a dialog in the
    // next test. The clock goes last, so that this work still sees virtual time.
    loop.RunUntilIdle();
    dialogs.Reset();
    core::SetCurrentClock(nullptr);
  }

  DialogService& dialogs = DialogService::Instance();
  async::MainLoop& loop = async::MainLoop::Instance();
  std::shared_ptr<async::VirtualClock> clock;
};

TEST_F(DialogServiceTest, CallsFromOtherThreadsNeverWaitForTheMainThread) {
  // The main thread is blocked in join: a call that waited for it would never return.
  std::thread([&] {
    dialogs.ShowLoading("Synchronising");
    dialogs.Toast("Saved");
    dialogs.HideLoading();
    dialogs.ShowLoading("Loading");
  }).join();
  EXPECT_FALSE(dialogs.Loading().has_value());  // nothing happens before the main thread runs
  loop.RunUntilIdle();
  ASSERT_TRUE(dialogs.Loading().has_value());
  // This title survives just because the posted calls run in the order they were made; a
  // HideLoading run last would have left no overlay.
  EXPECT_EQ(dialogs.Loading()->Title, "Loading");
  ASSERT_EQ(dialogs.Toasts().size(), 1u);
  EXPECT_TRUE(dialogs.Toasts()[0].Shown);
}

TEST_F(DialogServiceTest, OneOverlaySlot) {
  auto first = dialogs.ShowLoading("first");
  auto second = dialogs.ShowLoading(
      "second", [] {}, true, MaskType::Black);
  loop.RunUntilIdle();
  EXPECT_EQ(dialogs.Loading()->Title, "second");
  EXPECT_EQ(dialogs.Loading()->Mask, MaskType::Black);
  EXPECT_TRUE(dialogs.Loading()->Cancellable);

  first.Dispose();  // no longer the shown overlay: changes nothing
  loop.RunUntilIdle();
  EXPECT_TRUE(dialogs.Loading().has_value());
  second.Dispose();
  loop.RunUntilIdle();
  EXPECT_FALSE(dialogs.Loading().has_value());

  bool cancelled = false;
  // The callback writes to a local variable, and CancelLoading runs it before returning, as the
  // check without another loop run shows.
  dialogs.ShowLoading(std::nullopt, [&] { cancelled = true; });
  loop.RunUntilIdle();
  EXPECT_TRUE(dialogs.CancelLoading());
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(dialogs.Loading().has_value());
  // With false as the third argument the call brings up no overlay.
  dialogs.ShowLoading("not shown", nullptr, false);
  loop.RunUntilIdle();
  EXPECT_FALSE(dialogs.Loading().has_value());
}

TEST_F(DialogServiceTest, ToastsShowOneAtATimeForTheirDuration) {
  dialogs.Toast("first");
  auto second = dialogs.Toast("second", core::TimeSpan::FromSeconds(5));
  dialogs.Toast("third");
  loop.RunUntilIdle();
  // Hidden toasts stay in the service's list, so the ones now on screen have to be filtered out.
  // This is also why index 1 still means the second toast at the end.
  auto shown = [&] {
    std::vector<std::string> texts;
    for (const auto& toast : dialogs.Toasts()) {
      if (toast.Shown && !toast.Hidden) texts.push_back(toast.Text);
    }
    return texts;
  };
  EXPECT_EQ(shown(), std::vector<std::string>{"first"});
  EXPECT_EQ(dialogs.Toasts()[0].Duration, DialogService::kDefaultToastDuration);

  // Three seconds outlast the first toast's default duration, but not the five seconds of the
  // second.
  loop.RunFor(core::TimeSpan::FromSeconds(3));
  EXPECT_EQ(shown(), std::vector<std::string>{"second"});
  // Disposing of the handle ends the second toast early and lets the third one take its place.
  second.Dispose();
  loop.RunUntilIdle();
  EXPECT_EQ(shown(), std::vector<std::string>{"third"});
  loop.RunFor(core::TimeSpan::FromSeconds(3));
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(dialogs.Toasts()[1].Hidden);
}

TEST_F(DialogServiceTest, SheetActionsRunAfterTheSheetHasClosed) {
  std::vector<std::string> ran;
  // The first action records "open" if a sheet is still there when it runs, so finding
  // "synchronise" later proves that the sheet had closed first.
  auto show = [&] {
    dialogs.ActionSheet(ActionSheetConfig()
                            .SetTitle("Options")
                            .SetCancel("Cancel")
                            .Add(
                                "Synchronise",
                                [&] { ran.push_back(dialogs.Sheet() ? "open" : "synchronise"); },
                                "sync.png")
                            .Add("Categories", [&] { ran.push_back("categories"); })
                            .SetUseBottomSheet(true));
    loop.RunUntilIdle();
  };
  show();
  ASSERT_TRUE(dialogs.Sheet().has_value());
  EXPECT_EQ(dialogs.Sheet()->Options, (std::vector<std::string>{"Synchronise", "Categories"}));
  EXPECT_EQ(dialogs.Sheet()->Icons[0], "sync.png");
  EXPECT_TRUE(dialogs.Sheet()->UseBottomSheet);
  // An unknown option is refused and leaves the sheet open, so the choice after it still succeeds.
  EXPECT_FALSE(dialogs.ChooseSheetOption("Missing"));
  EXPECT_TRUE(dialogs.ChooseSheetOption("Synchronise"));
  EXPECT_TRUE(ran.empty());  // posted, not run inside the answer
  loop.RunUntilIdle();
  EXPECT_EQ(ran, std::vector<std::string>{"synchronise"});

  show();
  EXPECT_TRUE(dialogs.CancelSheet());
  loop.RunUntilIdle();
  show();
  EXPECT_TRUE(dialogs.DismissSheet());
  // The first call already closed the sheet, so there is nothing left to dismiss.
  EXPECT_FALSE(dialogs.DismissSheet());
  loop.RunUntilIdle();
  show();
  // The cancel label is accepted as an answer although it is not among the Options.
  EXPECT_TRUE(dialogs.ChooseSheetOption("Cancel"));
  loop.RunUntilIdle();
  // Cancelling, dismissing and choosing the cancel label run no action, so the single entry is
  // still the one from the first sheet.
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_FALSE(dialogs.Sheet().has_value());
}

}  // namespace
}  // namespace platform::dialogs
