/*
 * Tests two confirmation pages with one parameterised fixture: both show a sentence with a number
 * and a key, send one server operation when confirmed, and end a success or a cancel by replacing
 * the flow's pages with a fresh list. Open builds the stack under the page, a fake server answers
 * through Reply according to two fields, and the page gets its list from Fresh, which records what
 * it makes. The tests then compare the detail's stack with the expected pages and use the recorded
 * lists to tell whether one was made and how often. The second page waits before its list is made,
 * and a suite of its own covers what the user may do meanwhile.
 */
#include "pages/FormattedTextPage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/FeatureFlagPage.h"
#include "pages/FlyoutMenuPage.h"
#include "pages/FormattedTextPageB.h"
#include "pages/RootFlyoutPage.h"
#include "pages/views/StyleKeys.h"
#include "platform/async/MainLoop.h"
#include "platform/async/ProcessEnd.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/locator/Locator.h"
#include "platform/net/ApiError.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "tests/pages/EntityListFixture.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/PoolHold.h"
#include "util/NotificationActions.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::async::Task;
using MaybeText = std::optional<std::string>;
using PagePtr = std::shared_ptr<ui::Page>;

constexpr int32_t EntityNumber = 7;
// Blanks, an ampersand and a non-ASCII letter would show up any change of the key on its way into
// the sentence or into the request, where it is compared as it stands.
const std::string Key = "K-7 & Ä";

// A refusal by the server: status 409 with the body given, from which the page is expected to take
// the text of its alert.
std::exception_ptr Refusal(std::string body) {
  return std::make_exception_ptr(platform::net::ApiError(platform::net::HttpMethod::Post,
                                                         "https://server.invalid/velkaro.api/key",
                                                         409, "Conflict", {}, std::move(body)));
}

// One of the twins: its sentence texts, its operation and the pages its flow pushed below it.
struct Twin {
  const char* Name;
  // Selects the view model, the page class and the factory in Make, and the layout and arguments
  // that differ between the two.
  bool Second;
  // Function pointers and not strings, so the texts are read while a test runs and not during
  // static initialisation.
  MaybeText (*Lead)();
  MaybeText (*Middle)();
  const char* Operation;
  // How many list pages the flow pushed under the confirmation page. They have to go together with
  // it, while the page below them stays.
  std::size_t PagesBelow;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the bytes of the struct.
void PrintTo(const Twin& twin, std::ostream* out) { *out << twin.Name; }

const Twin Twins[] = {
    {"FormattedTextPage", false, &TextResourceSet1::ConfirmSentenceText1,
     &TextResourceSet1::ConfirmSentenceText2, "Operation13", 1},
    {"FormattedTextPageB", true, &TextResourceSet1::ConfirmSentenceTextB1,
     &TextResourceSet1::ConfirmSentenceTextB2, "Operation16", 2},
};

// A confirmation page on the real root page's detail navigation, above a page the flow keeps
// and the list pages the flow pushed, against a scripted server; once for each twin.
class FormattedTextPageTest : public EntityListFixture, public ::testing::WithParamInterface<Twin> {
 protected:
  void SetUp() override {
    EntityListFixture::SetUp();
    auto& locator = platform::locator::Locator::Current();
    locator.RegisterConstant<IShellStateService>(std::make_shared<testing::FakeShellState>());
    locator.RegisterConstant<IServerApiClientProvider>(
        std::make_shared<testing::FakeServerApiClientProvider>(api));
    // Both operations are scripted for both twins and lead to Reply, which reads the fields at the
    // time of the call. A test can therefore change the answer after the set-up.
    api->On<KeyedIntRecordB, int32_t>("Operation13", [this](int32_t) { return Reply(); });
    api->On<KeyedIntRecordB, int32_t, MaybeText>("Operation16",
                                                 [this](int32_t, MaybeText) { return Reply(); });
    StoreEntity(EntityNumber);
    ShowNewRoot();
  }
  // The fixture's members live on after TearDown, so the pages are let go here, before the base
  // fixture takes its environment down.
  void TearDown() override {
    page.reset();
    root.reset();
    EntityListFixture::TearDown();
  }

  // A root page as the main page, as a new session or workspace brings it.
  void ShowNewRoot() {
    // The root page before it is not disposed, just released by the fixture, so a test that wants
    // to look at it must keep its own pointer.
    root = RootFlyoutPage::Create(std::make_shared<testing::FakeCurrentContext>());
    Show(root);
    Settle();
  }

  Task<KeyedIntRecordB> Reply() const {
    // A held task comes before a failure. With neither set, the server answers at once with a
    // default record, which counts as a success.
    if (held) return held->GetTask();
    if (failure) return Task<KeyedIntRecordB>::FromError(failure);
    return Task<KeyedIntRecordB>::FromResult(KeyedIntRecordB{});
  }

  // The twin's page over a new view model of the entity, not yet shown.
  std::shared_ptr<FormattedTextPageBase> Make(std::optional<int32_t> number = 42) {
    // Each call makes a new view model and leaves it in the viewModel field, so the tests' waits
    // follow the page made last.
    if (GetParam().Second) {
      auto model = AssignEventKeyViewModel::Create();
      Fill(model, number);
      // This factory gets the list's view model, which the page has loaded by then, and must run
      // on the main thread because it creates a page.
      return FormattedTextPageB::Create(model, [this](std::shared_ptr<CommandListViewModel> list) {
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(platform::async::MainLoop::IsMainThread());
        auto made = Fresh();
        made->SetBindingContext(list);
        return made;
      });
    }
    auto model = RemoveEventKeyViewModel::Create();
    Fill(model, number);
    return FormattedTextPage::Create(model, [this] { return Fresh(); });
  }
  void Fill(const std::shared_ptr<EventKeyViewModel>& model, std::optional<int32_t> number) {
    model->SelectedValue.Set(number);
    model->SetEntityNumber(EntityNumber);
    model->KeyText.Set(Key);
    viewModel = model;
  }
  PagePtr Fresh() {
    // Thrown before anything is recorded, so a list that could not be made does not count in
    // fresh.
    if (failingFactory) throw std::runtime_error("The list could not be made.");
    auto list = std::make_shared<ui::ContentPage>();
    list->SetTitle("Fresh list");
    fresh.push_back(list);
    return list;
  }

  // Pushes the kept page, unless the flow starts on the dashboard, the flow's pages below and the
  // twin's page.
  void Open(bool overKept = true) {
    // Over the dashboard and the kept page, the first twin ends with 2 + 1 + 1 = 4 pages and the
    // second with 2 + 2 + 1 = 5. Without the kept page there is one less.
    page = Make();
    if (overKept) Push(kept);
    for (std::size_t i = 0; i < GetParam().PagesBelow; ++i) {
      Push(std::make_shared<ui::ContentPage>());
    }
    Push(page);
  }
  void Push(PagePtr pushed) {
    (void)root->DetailNavigation().StackNavigation().Push(std::move(pushed), false);
    Settle();
  }

  std::vector<PagePtr> Stack() const {
    return root->DetailNavigation().StackNavigation().NavigationStack();
  }
  // The dashboard and the kept page below the one fresh list.
  std::vector<PagePtr> Returned() const {
    // If no list or more than one was made, the last place is null and the comparison fails. One
    // check thus covers both the stack and the number of lists.
    return {root->Dashboard(), kept, fresh.size() == 1 ? fresh.front() : nullptr};
  }
  void WaitForReturn() {
    RunUntil([this] { return !fresh.empty() && Stack().back() == fresh.back(); });
  }
  // Null while no dialog is queued, which the tests use to check that none is open.
  static std::shared_ptr<ui::PageDialog> Dialog() {
    return ui::PageDialogQueue::Instance().Front();
  }
  void WaitForDialog() {
    RunUntil([] { return Dialog() != nullptr; });
  }
  void WaitForOutcome(bool succeeded) {
    // Succeeded is an optional, and an unset one equals neither true nor false. Waiting for false
    // therefore does not end before an outcome is there.
    RunUntil([this, succeeded] { return viewModel->Succeeded.Get() == succeeded; });
    Settle();
  }
  void Close() {
    ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet3::AlertCloseText())));
    Settle();
  }

  const std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::exception_ptr failure;
  std::shared_ptr<platform::async::TaskCompletionSource<KeyedIntRecordB>> held;
  bool failingFactory = false;
  std::shared_ptr<RootFlyoutPage> root;
  const PagePtr kept = std::make_shared<ui::ContentPage>();
  std::shared_ptr<FormattedTextPageBase> page;
  std::shared_ptr<EventKeyViewModel> viewModel;
  std::vector<PagePtr> fresh;
};

TEST_P(FormattedTextPageTest, TheSentenceNamesTheNumberAndKeyInBoldOnce) {
  const double medium = ui::NamedFontSize(ui::NamedSize::Medium);
  // A missing number keeps its place as an empty bold span, so the sentence has four spans in both
  // rounds.
  for (const std::optional<int32_t> number :
       {std::optional<int32_t>(42), std::optional<int32_t>()}) {
    SCOPED_TRACE(number ? "with a number" : "without a number");
    const auto made = Make(number);
    const std::vector<ui::Span> expected = {
        {Text(GetParam().Lead()) + " "},
        {number ? "42" : "", medium, ui::FontAttributes::Bold},
        {" " + Text(GetParam().Middle()) + " "},
        {Key, medium, ui::FontAttributes::Bold},
    };
    EXPECT_EQ(made->SentenceLabel->GetFormattedText().Spans, expected);
    // Values changed later must not reach the sentence: the user confirms what the page showed
    // when it was made.
    viewModel->SelectedValue.Set(5);
    viewModel->KeyText.Set("later");
    EXPECT_EQ(made->SentenceLabel->GetFormattedText().Spans, expected) << "taken once";
  }
}

TEST_P(FormattedTextPageTest, ShowsTheSentenceAboveBothButtons) {
  Open();
  const auto image = Screenshot();
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{
           page->SentenceLabel, page->ConfirmButton, page->CancelButton}) {
    EXPECT_TRUE(HasInk(image, *view));
  }
  EXPECT_TRUE(ShowsText(image, Text(TextResourceSet1::ConfirmButtonText())));
  EXPECT_TRUE(ShowsText(image, Text(TextResourceSet1::CancelText())));
  EXPECT_LT(ui::Harness::WindowBounds(*page->SentenceLabel).Bottom(),
            ui::Harness::WindowBounds(*page->ConfirmButton).Top());
  // Besides the text, the twins differ in layout: the second has no margin above its sentence and
  // a label narrower than the window, the first a margin of 20 and a label as wide as the window.
  EXPECT_EQ(page->SentenceLabel->Margin().Top, GetParam().Second ? 0 : 20);
  // B centres the sentence in the row, the other fills the row.
  const ui::Rect sentence = ui::Harness::WindowBounds(*page->SentenceLabel);
  EXPECT_NEAR(sentence.Center().X, Window.Width / 2, 1);
  EXPECT_EQ(sentence.Width < Window.Width, GetParam().Second);
  EXPECT_EQ(page->Title(), viewModel->Title.Get());
  EXPECT_EQ(page->ConfirmButton->GetStyle(), root->FindStyle(StyleKeys::ConfirmButton));
  EXPECT_EQ(page->CancelButton->GetStyle(), root->FindStyle(StyleKeys::CancelButton));
}

TEST_P(FormattedTextPageTest, ASuccessAlertsTheSentenceThenReturnsToAFreshList) {
  Open();
  // The menu is opened first so that the end of the test can tell whether the return closed it.
  root->SetIsPresented(true);
  ASSERT_TRUE(harness.Tap(*page->ConfirmButton));
  WaitForDialog();
  EXPECT_EQ(Dialog()->Title(), Text(TextResourceSet1::SuccessTitleText()));
  EXPECT_EQ(Dialog()->Message(), page->SentenceLabel->GetFormattedText().ToString());
  EXPECT_EQ(Stack().back(), page) << "until the alert is closed";

  // Read while the alert is still open, so the one call comes from the tap. The entity number 7 is
  // compared as text, and the second twin sends the key as its last argument.
  const auto calls = api->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Operation, GetParam().Operation);
  EXPECT_EQ(calls[0].Arguments.front(), std::to_string(EntityNumber));
  if (GetParam().Second) {
    EXPECT_EQ(calls[0].Arguments.back(), Key);
  }

  Close();
  WaitForReturn();
  EXPECT_EQ(Stack(), Returned());
  EXPECT_FALSE(root->IsPresented());
  EXPECT_EQ(Dialog(), nullptr);
}

// The end closes the open success alert, which no user answered: the app that ends returns to
// no new list, whose load the end would refuse. The end is for good, so it runs in a child
// process.
TEST_P(FormattedTextPageTest, ASuccessAlertClosedByTheAppsEndLeavesThePages) {
  // In this style the child process starts the test program anew and runs this test from its
  // beginning, so it does not inherit a copy of a process whose other threads are gone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Open();
  // An expectation that fails in the child would not fail the parent. The child therefore prints
  // its state, and the parent matches the line: no open alert, the same pages as before and no
  // list made.
  EXPECT_EXIT(
      {
        const std::vector<PagePtr> before = Stack();
        harness.Tap(*page->ConfirmButton);
        WaitForDialog();
        platform::async::ProcessEnd::Begin(platform::core::TimeSpan::FromSeconds(1));
        Settle();
        std::fprintf(stderr, "open %d kept %d lists %zu\n", Dialog() != nullptr ? 1 : 0,
                     Stack() == before ? 1 : 0, fresh.size());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "open 0 kept 1 lists 0");
}

TEST_P(FormattedTextPageTest, AFailureAlertsOnlyAMessageAndKeepsThePage) {
  struct Case {
    const char* Name;
    std::exception_ptr Failure;
    // Empty where the failure has no text for the user. The page then shows no alert, and the test
    // goes by the view model's outcome alone.
    MaybeText Message;
  };
  const Case cases[] = {
      {"the server's message", Refusal(R"({"message":"The key is taken."})"), "The key is taken."},
      {"no message", std::make_exception_ptr(std::runtime_error("offline")), std::nullopt},
  };
  Open();
  const std::vector<PagePtr> before = Stack();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    failure = c.Failure;
    // Twice: each outcome shows its own alert, the reset between them none.
    for (int attempt = 0; attempt < 2; ++attempt) {
      ASSERT_TRUE(harness.Tap(*page->ConfirmButton));
      WaitForOutcome(false);
      if (c.Message) {
        WaitForDialog();
        EXPECT_EQ(ui::PageDialogQueue::Instance().Pending().size(), 1u);
        EXPECT_EQ(Dialog()->Title(), Text(TextResourceSet3::ErrorTitleText()));
        EXPECT_EQ(Dialog()->Message(), *c.Message);
        Close();
      }
      EXPECT_EQ(Dialog(), nullptr);
      EXPECT_EQ(Stack(), before);
      // The next tap needs a button that can be pressed again, and it comes back once the command
      // has ended.
      RunUntil([this] { return page->ConfirmButton->IsEnabled(); });
    }
  }
  EXPECT_TRUE(fresh.empty());
}

TEST_P(FormattedTextPageTest, CancelReturnsToAFreshListWithoutRunningTheCommand) {
  Open();
  root->SetIsPresented(true);
  ASSERT_TRUE(harness.Tap(*page->CancelButton));
  WaitForReturn();
  EXPECT_EQ(Stack(), Returned());
  EXPECT_FALSE(root->IsPresented());
  EXPECT_TRUE(api->Calls().empty());
  // Still unset, neither true nor false: the command did not run.
  EXPECT_EQ(viewModel->Succeeded.Get(), std::nullopt);

  const std::weak_ptr<FormattedTextPageBase> left = page;
  // Gives up the fixture's own reference. The view model is still held here, so the page can
  // expire only if its subscriptions to that model do not own it.
  page.reset();
  Settle();
  EXPECT_TRUE(left.expired()) << "nothing keeps a page that left";
}

TEST_P(FormattedTextPageTest, ASuccessArrivingAfterCancelChangesNothing) {
  // Set before the tap, so the server's answer stays open until the test gives it.
  held = std::make_shared<platform::async::TaskCompletionSource<KeyedIntRecordB>>();
  Open();
  ASSERT_TRUE(harness.Tap(*page->ConfirmButton));
  // Cancelling before the request went out would test another case, so the call has to have
  // reached the server first.
  RunUntil([this] { return api->Calls().size() == 1; });
  ASSERT_TRUE(harness.Tap(*page->CancelButton));
  WaitForReturn();

  // The answer comes after the page has left: the view model still records the success, but there
  // is no alert and no second return.
  held->SetResult(KeyedIntRecordB{});
  WaitForOutcome(true);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Stack(), Returned()) << "the fresh list and the pages below stay";
  EXPECT_EQ(fresh.size(), 1u);
}

TEST_P(FormattedTextPageTest, WithoutTheRootPageCancelStaysAndASuccessOnlyAlerts) {
  page = Make();
  // The page sits in a plain navigation page, so no root page is the main page and there is no
  // detail on which to return to a list.
  auto navigation = std::make_shared<ui::NavigationPage>(page);
  Show(navigation);
  Settle();
  ASSERT_TRUE(harness.Tap(*page->CancelButton));
  Settle();
  ASSERT_TRUE(harness.Tap(*page->ConfirmButton));
  WaitForDialog();
  EXPECT_EQ(Dialog()->Title(), Text(TextResourceSet1::SuccessTitleText()));
  Close();
  // Neither the cancel nor the closed alert changed the stack, and the factory was not asked for a
  // list.
  EXPECT_EQ(navigation->StackNavigation().NavigationStack(), std::vector<PagePtr>{page});
  EXPECT_TRUE(fresh.empty());
}

TEST_P(FormattedTextPageTest, AListThatCannotBeMadeIsReportedOnThePage) {
  failingFactory = true;
  Open();
  ASSERT_TRUE(harness.Tap(*page->CancelButton));
  WaitForDialog();
  EXPECT_EQ(Dialog()->Title(), Text(TextResourceSet3::ErrorTitleText()));
  EXPECT_EQ(ErrorLines(), 1u);
  Close();
  // The flow's pages were removed before the factory failed, so the user is left on the page the
  // flow started from and sees the error there.
  EXPECT_EQ(Stack(), (std::vector<PagePtr>{root->Dashboard(), kept}));
}

// Only the second twin waits before it pushes the fresh list: it reads the commands first.
using WaitingTwinTest = FormattedTextPageTest;

// While the list is read the user moves on: a new session or workspace replaces the root page,
// a notification target takes them to the dashboard, or the menu opens a page. The list is then
// dropped, and what the user moved to stays on top.
TEST_P(WaitingTwinTest, AListReadWhileTheUserMovesOnIsDropped) {
  enum class Move { Replace, Target, Menu };
  const struct {
    const char* Name;
    bool Confirmed;
    Move During;
    // Whether the flow started over another page than the dashboard.
    bool OverKept;
    // The pages left on the detail of the root page shown at the start.
    std::size_t Left;
  } cases[] = {
      {"root page replaced after cancel", false, Move::Replace, true, 2},
      {"root page replaced after a success", true, Move::Replace, true, 2},
      {"a target after cancel", false, Move::Target, true, 1},
      {"a target over the dashboard alone", false, Move::Target, false, 1},
      {"a menu page after cancel", false, Move::Menu, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowNewRoot();
    Open(c.OverKept);
    // ShowNewRoot overwrites the field, and the checks below need the detail of the first root
    // page.
    const auto previous = root;
    {
      // Optional, because the hold starts at different times. Confirming first needs the server's
      // answer, so the pool is held once the alert is up; cancelling starts the read itself, so it
      // is held before the tap.
      std::optional<testing::PoolHold> hold;
      if (c.Confirmed) {
        ASSERT_TRUE(harness.Tap(*page->ConfirmButton));
        WaitForDialog();
        hold.emplace();
        Close();
      } else {
        hold.emplace();
        ASSERT_TRUE(harness.Tap(*page->CancelButton));
        Settle();
      }
      // The flow's pages go before the read starts, so the user waits on the dashboard with the
      // kept page, or on the dashboard alone.
      ASSERT_EQ(Stack().size(), c.OverKept ? 2u : 1u) << "removed first";
      switch (c.During) {
        case Move::Replace:
          ShowNewRoot();
          break;
        case Move::Target:
          application.PendingNotificationAction().OnNext(
              std::string(NotificationActions::Heat.Target));
          break;
        case Move::Menu:
          root->Menu()->OpenFeatureFlagPage();
          break;
      }
      Settle();
    }
    // The list is made even though it is no longer wanted. Waiting for it shows that the read has
    // ended, so the checks below look at a list that was dropped and not at one still to come.
    RunUntil([this] { return !fresh.empty(); });
    Settle();
    const auto left = previous->DetailNavigation().StackNavigation().NavigationStack();
    // A replaced root page keeps the dashboard and the kept page, a target returns to the
    // dashboard alone, and the menu leaves the dashboard with its own page above it.
    EXPECT_EQ(left.size(), c.Left);
    EXPECT_NE(left.back().get(), fresh.back().get());
    EXPECT_NE(Stack().back().get(), fresh.back().get());
    if (c.During == Move::Menu) {
      EXPECT_NE(dynamic_cast<FeatureFlagPage*>(left.back().get()), nullptr);
    }
    // A list left over from this case would end the next case's wait at once.
    fresh.clear();
  }
}

// The alias gives these tests a suite name of their own, so they run for the second twin alone,
// while the suite below runs for both.
INSTANTIATE_TEST_SUITE_P(Twin, WaitingTwinTest, ::testing::Values(Twins[1]),
                         [](const ::testing::TestParamInfo<Twin>& info) {
                           return std::string(info.param.Name);
                         });

INSTANTIATE_TEST_SUITE_P(Twins, FormattedTextPageTest, ::testing::ValuesIn(Twins),
                         [](const ::testing::TestParamInfo<Twin>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace velkaro::test
