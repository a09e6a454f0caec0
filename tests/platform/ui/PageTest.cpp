/*
 * Checks the layout and lifecycle events of pages, and the dialogs that pages put into a queue.
 * Sizes are read from a page that records them and from the bounds of its content. A dialog call
 * returns a task and adds an entry to the queue, which belongs to the whole process; the tests
 * take the front entry and press or dismiss it, which completes the task. The last test ends the
 * process in a child of its own and reads the outcome from what the child prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ProcessEnd.h"
#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"

namespace platform::ui {
namespace {

class SizedPage : public ContentPage {
 public:
  std::vector<Size> allocations;

 protected:
  void OnSizeAllocated(double width, double height) override {
    ContentPage::OnSizeAllocated(width, height);
    // Recorded on each call, also when the size is the same as before.
    allocations.push_back(Size{width, height});
  }
};

TEST(PageTest, SizeAllocatedOnEveryPassAndContentInsidePadding) {
  auto page = std::make_shared<SizedPage>();
  auto box = std::make_shared<BoxView>();
  page->SetPadding(Thickness(0, 40, 0, 0));
  page->SetContent(box);
  page->Arrange(Rect{0, 0, 390, 844});
  // Same size again, on purpose: a pass that changes nothing must still be reported, so three
  // sizes are expected and not two.
  page->Arrange(Rect{0, 0, 390, 844});
  page->Arrange(Rect{0, 0, 844, 390});
  EXPECT_EQ(page->allocations, (std::vector<Size>{{390, 844}, {390, 844}, {844, 390}}));
  // The last pass counts: the padding of 40 at the top leaves 390 - 40 = 350 of the height.
  EXPECT_EQ(box->Bounds(), (Rect{0, 40, 844, 350}));
}

TEST(PageTest, NavigationPageGivesItsTopPageTheAreaBelowTheBar) {
  auto page = std::make_shared<SizedPage>();
  auto nav = std::make_shared<NavigationPage>(page);
  nav->Arrange(Rect{0, 0, 390, 844});
  // The top comes from the constant but the height has 44 written out, so a change of kBarHeight
  // needs a change here as well.
  EXPECT_EQ(page->Bounds(), (Rect{0, NavigationPage::kBarHeight, 390, 844 - 44}));
}

TEST(PageTest, LifecycleEventsCanBeAddedAndRemoved) {
  Application app;
  auto page = std::make_shared<ContentPage>();
  int appearing = 0;
  int disappearing = 0;
  // Two ways to listen: Add returns a token for a later Remove, Subscribe a connection, which is
  // held here to the end of the test.
  const auto token = page->Appearing().Add([&](const PageEventArgs&) { ++appearing; });
  auto connection = page->Disappearing().Subscribe([&](const PageEventArgs&) { ++disappearing; });
  IPageLifecycle& lifecycle = *page;
  int removed = 0;
  lifecycle.Removed().Add([&](const PageEventArgs&) { ++removed; });

  app.SetMainPage(page);
  EXPECT_TRUE(page->IsShown());
  // Removed after the first showing. The page is shown again two lines below, so the count stays
  // at 1 only if the handler is really gone.
  page->Appearing().Remove(token);
  // Replacing the main page makes the old one both disappear and be removed, once each.
  app.SetMainPage(std::make_shared<ContentPage>());
  app.SetMainPage(page);
  EXPECT_EQ(appearing, 1);
  EXPECT_EQ(disappearing, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(page->FindByName("Missing"), nullptr);  // pages have their own name scope
  async::MainLoop::Instance().RunUntilIdle();
}

class PageDialogTest : public ::testing::Test {
 protected:
  // Dialogs left open would still be at the front for the next test, so they are dismissed first.
  // The loop then runs so that whatever awaited them can finish.
  void TearDown() override {
    while (auto dialog = PageDialogQueue::Instance().Front()) dialog->Dismiss();
    async::MainLoop::Instance().RunUntilIdle();
  }
  std::shared_ptr<ContentPage> page = std::make_shared<ContentPage>();
};

TEST_F(PageDialogTest, AlertsCompleteWhenAnswered) {
  auto alert = page->DisplayAlert("Saved", "All entries were saved.", "OK");
  auto confirmYes = page->DisplayAlert("Sign out", "Really?", "Yes", "No");
  auto confirmNo = page->DisplayAlert("Delete", "Really?", "Yes", "No");
  auto& queue = PageDialogQueue::Instance();
  ASSERT_EQ(queue.Pending().size(), 3u);
  EXPECT_EQ(queue.Front()->Title(), "Saved");
  EXPECT_EQ(queue.Front()->Kind(), PageDialogKind::Alert);

  // A text that is not among the buttons is refused, and the dialog stays at the front for the
  // right answer.
  EXPECT_THROW(queue.Front()->Press("Cancel"), core::ArgumentError);
  queue.Front()->Press("OK");
  // Complete at once, without a run of the main loop. Each answer also brings the next dialog to
  // the front, in the order they were opened.
  EXPECT_TRUE(alert.IsCompletedSuccessfully());
  queue.Front()->Press("Yes");
  queue.Front()->Press("No");
  EXPECT_TRUE(confirmYes.Result());
  EXPECT_FALSE(confirmNo.Result());
  EXPECT_TRUE(queue.Pending().empty());
}

TEST_F(PageDialogTest, ActionSheetAnswersWithTheChosenText) {
  struct Case {
    std::optional<std::string> Press;  // none: dismissed
    // None when the sheet was dismissed, which keeps that apart from pressing "Cancel".
    std::optional<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {"Synchronise", "Synchronise"},
      {"Cancel", "Cancel"},
      {"Delete all", "Delete all"},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto choice =
        page->DisplayActionSheet("Options", "Cancel", "Delete all", {"Synchronise", "Categories"});
    auto dialog = PageDialogQueue::Instance().Front();
    // Cancel and "Delete all" are not listed among the buttons, yet both can be pressed by their
    // text.
    EXPECT_EQ(dialog->Buttons(), (std::vector<std::string>{"Synchronise", "Categories"}));
    if (c.Press) {
      dialog->Press(*c.Press);
    } else {
      dialog->Dismiss();
    }
    dialog->Press("Categories");  // a second answer changes nothing
    EXPECT_EQ(choice.Result(), c.Expected);
  }
}

TEST_F(PageDialogTest, UnansweredDialogKeepsItsAwaiterWaiting) {
  bool resumed = false;
  // The flag outlives the task.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
  auto waiter = [](std::shared_ptr<ContentPage> page, bool& resumed) -> async::Task<> {
    // Page and flag are parameters and not captures: the lambda is a temporary that is gone after
    // the statement, while parameters live in the coroutine's frame until it ends.
    co_await page->DisplayAlert("Error", "No connection.", "OK");
    resumed = true;
  }(page, resumed);
  // An idle loop must not answer the dialog, however much it has run.
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(waiter.IsCompleted());
  PageDialogQueue::Instance().Front()->Press("OK");
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_TRUE(resumed);
}

// Opens three dialogs, begins the end, opens one more and reports how each was answered.
void OpenDialogsAndEnd(std::shared_ptr<ContentPage> page) {
  bool resumed = false;
  // The flag outlives the task.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
  auto waiter = [](std::shared_ptr<ContentPage> page, bool& resumed) -> async::Task<> {
    co_await page->DisplayAlert("Error", "Something went wrong.", "OK");
    resumed = true;
  }(page, resumed);
  auto confirmation = page->DisplayAlert("Sign out?", "", "Yes", "No");
  auto sheet = page->DisplayActionSheet("Options", "Cancel", std::nullopt, {"Synchronise"});
  // Nothing in this function runs the main loop afterwards, so a printed "resumed 1" means that
  // the waiting coroutine went on without it.
  async::ProcessEnd::Begin(core::TimeSpan::FromSeconds(10));
  auto later = page->DisplayAlert("Sign out?", "", "Yes", "No");
  const auto declined = [](async::Task<bool> task) {
    // Completion is tested first, so Result is not read from an open task. Dismissing a
    // confirmation counts as "No".
    return task.IsCompletedSuccessfully() && !task.Result() ? 1 : 0;
  };
  // Goes to stderr because that is the output a death test matches against its pattern.
  std::fprintf(stderr, "resumed %d confirmation %d sheet %d later %d open %zu\n", resumed ? 1 : 0,
               declined(confirmation), sheet.IsCompletedSuccessfully() && !sheet.Result() ? 1 : 0,
               declined(later), PageDialogQueue::Instance().Pending().size());
  // Returning instead would fail the test, which expects the child to exit with code 0.
  std::exit(0);
}

// Nobody answers once the app ends: each dialog open then, or shown after, is dismissed, and what
// waited for it goes on. The end is for good, so it runs in a child process of its own.
TEST_F(PageDialogTest, TheEndDismissesTheOpenDialogsAndEachShownAfter) {
  // In this style the child runs the test binary afresh instead of going on from a fork, so it
  // does not inherit the parent's state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenDialogsAndEnd(page), ::testing::ExitedWithCode(0),
              "resumed 1 confirmation 1 sheet 1 later 1 open 0");
}

}  // namespace
}  // namespace platform::ui
