/*
 * Tests the sign-in page: its form, and the hidden switch of the API environment behind quick taps
 * on the logo. A virtual clock sets the time between taps, and fakes for the shell state and the
 * environment are registered before the page is made. A tenth quick tap leads to a yes/no
 * question, Yes leads to the list of environments, and a choice there changes the base URL and
 * shows a warning. Dialogs are answered through the harness by the text of their buttons.
 */
#include "pages/LoginPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageDialog.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "settings/ApiEnvironmentService.h"
#include "settings/IApiEnvironmentService.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/FakeShellState.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::core::TimeSpan;

// Two gaps on either side of the page's limit: half a second still continues a row of taps, and a
// full second starts a new one.
const TimeSpan Quick = TimeSpan::FromMilliseconds(500);
const TimeSpan Slow = TimeSpan::FromSeconds(1);

std::vector<TimeSpan> QuickTaps(int count) { return std::vector<TimeSpan>(count, Quick); }

class LoginPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // The clock is installed before the page is made, because the page counts time from its
    // construction on.
    clock = platform::async::VirtualClock::Install();
    auto& locator = platform::locator::Locator::Current();
    locator.RegisterConstant<IShellStateService>(shell);
    locator.RegisterConstant<IApiEnvironmentService>(environment);
    page = LoginPage::Create();
    Show(page);
  }
  void TearDown() override {
    // The page goes first, while the clock and the services are still there. The process-wide
    // clock is put back last, so later tests don't run on this virtual one.
    page.reset();
    PageFixture::TearDown();
    platform::core::SetCurrentClock(nullptr);
  }

  // Each tap comes the given time after the one before it (the first after construction).
  void TapLogo(const std::vector<TimeSpan>& gaps) {
    for (const TimeSpan gap : gaps) {
      // Time moves only here, so the gap between two taps is exactly the given one, however long
      // the test itself takes.
      clock->Advance(gap);
      ASSERT_TRUE(harness.Tap(*page->LogoImage));
      Settle();
    }
  }
  // Opens the confirmation with ten quick taps.
  void OpenConfirmation() { TapLogo(QuickTaps(LoginPage::TapsToSwitch)); }

  // The first environment in the list counts as production, and the fake environment starts on it.
  static const std::string& Production() {
    return ApiEnvironmentService::Environments().front().BaseUrl;
  }

  std::shared_ptr<platform::async::VirtualClock> clock;
  std::shared_ptr<testing::FakeShellState> shell = std::make_shared<testing::FakeShellState>();
  std::shared_ptr<testing::FakeApiEnvironment> environment =
      std::make_shared<testing::FakeApiEnvironment>(Production());
  std::shared_ptr<LoginPage> page;
};

// Nine quick taps give a count of 9 and no question. If the tenth comes after a full second, the
// count falls back to 1. An eleventh quick tap asks a second time, while the count stays at 10.
// The first tap counts as 1 whether it comes soon or late after construction.
TEST_F(LoginPageTest, OnlyTheTenthQuickTapInARowAsksToSwitch) {
  struct Case {
    const char* Name;
    std::vector<TimeSpan> Gaps;
    int32_t Count;
    int Confirmations;
  };
  std::vector<TimeSpan> slowTenth = QuickTaps(9);
  slowTenth.push_back(Slow);
  const std::vector<Case> cases{
      {"nine quick", QuickTaps(9), 9, 0},
      {"ten quick", QuickTaps(10), 10, 1},
      {"slow tenth", slowTenth, 1, 0},
      {"eleventh quick", QuickTaps(11), 10, 2},
      {"first tap soon after construction", {Quick}, 1, 0},
      {"first tap late after construction", {TimeSpan::FromSeconds(5)}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new page for each case, so that the count of the case before doesn't carry over.
    page = LoginPage::Create();
    Show(page);
    int asked = 0;
    for (const TimeSpan gap : c.Gaps) {
      // One tap at a time, so that a question can be answered before the next tap. An answer is
      // counted only when there was a dialog to take it.
      TapLogo({gap});
      // Declining each confirmation keeps the count where it is.
      if (harness.AnswerDialog(Text(TextResourceSet1::NoText()))) ++asked;
      Settle();
    }
    EXPECT_EQ(page->LogoTapCount(), c.Count);
    EXPECT_EQ(asked, c.Confirmations);
  }
}

// Steady time from the virtual clock, and a wall clock that the user keeps setting back an hour.
class WallClockSetBack final : public platform::core::IClock {
 public:
  explicit WallClockSetBack(std::shared_ptr<platform::async::VirtualClock> steady)
      : steady_(std::move(steady)) {}
  int64_t UtcNowTicks() const override {
    // Each read falls another hour behind: the first is one hour back, the second two. Between two
    // taps half a second apart the wall clock therefore seems to run backwards.
    return steady_->UtcNowTicks() - (++reads_) * TimeSpan::TicksPerHour;
  }
  TimeSpan Monotonic() const override { return steady_->Monotonic(); }

 private:
  std::shared_ptr<platform::async::VirtualClock> steady_;
  // Mutable because the const read above has to count itself.
  mutable int64_t reads_ = 0;
};

TEST_F(LoginPageTest, AChangeOfTheWallClockNeitherOpensNorBlocksTheSwitch) {
  // Replaces the clock before a new page is made. The wrapped virtual clock is still the one that
  // TapLogo advances.
  platform::core::SetCurrentClock(std::make_shared<WallClockSetBack>(clock));
  page = LoginPage::Create();
  Show(page);
  TapLogo(QuickTaps(9));
  EXPECT_EQ(page->LogoTapCount(), 9);
  TapLogo({Slow});
  EXPECT_EQ(page->LogoTapCount(), 1) << "a slow tap starts again";
  // The slow tap counted as 1, so nine more quick ones make ten and the question appears.
  TapLogo(QuickTaps(9));
  EXPECT_TRUE(harness.AnswerDialog(Text(TextResourceSet1::NoText())));
}

TEST_F(LoginPageTest, DecliningOrCancellingLeavesTheEnvironment) {
  OpenConfirmation();
  ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet1::NoText())));
  Settle();
  EXPECT_FALSE(harness.DismissDialog()) << "no environment list after declining";

  // A single tap is enough: declining left the count at 10, and the clock has moved only by this
  // quick gap since.
  TapLogo({Quick});
  ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet1::YesText())));
  Settle();
  const auto list = ui::PageDialogQueue::Instance().Front();
  ASSERT_NE(list, nullptr);
  // One button for each environment. Cancel isn't among these buttons, though it can be answered
  // in the same way.
  ASSERT_EQ(list->Buttons().size(), ApiEnvironmentService::Environments().size());
  EXPECT_EQ(list->Buttons()[0], ApiEnvironmentService::Environments()[0].Name);
  ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet1::CancelText())));
  Settle();
  EXPECT_EQ(environment->CurrentBaseUrl(), Production());
  EXPECT_FALSE(page->ViewModel->HasNotice());
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(LoginPageTest, ChoosingAnotherEnvironmentShowsTheRedWarning) {
  // Any entry but the first would do, since the first is production and shows no warning.
  const auto& other = ApiEnvironmentService::Environments()[1];
  const std::string warning = Text(TextResourceSet3::TestEnvironmentText());
  EXPECT_EQ(harness.FindByText(warning), nullptr) << "hidden on production";

  OpenConfirmation();
  ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet1::YesText())));
  Settle();
  ASSERT_TRUE(harness.AnswerDialog(other.Name));
  Settle();

  EXPECT_EQ(environment->CurrentBaseUrl(), other.BaseUrl);
  const auto label = std::dynamic_pointer_cast<ui::Label>(harness.FindByText(warning));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->TextColor(), platform::core::Color::FromRgba(1, 0, 0, 1));
  const auto image = Screenshot();
  EXPECT_TRUE(HasInk(image, *label));
}

TEST_F(LoginPageTest, TheButtonWaitsForBothTexts) {
  struct Case {
    std::optional<std::string> User;
    std::optional<std::string> Password;
    bool Enabled;
  };
  // Both texts are needed, and one made only of spaces or tabs counts as missing.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {"", "secret", false},
      {"  ", "secret", false},
      {"anna", " \t", false},
      {"anna", "secret", true},
      {"Zoë 名前", "pässwörd", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.User.value_or("(none)") + " / " + c.Password.value_or("(none)"));
    page->ViewModel->UserName.Set(c.User);
    page->ViewModel->Password.Set(c.Password);
    Settle();
    EXPECT_EQ(page->SignInButton->IsEnabled(), c.Enabled);
  }
}

TEST_F(LoginPageTest, ShowsTheFormAndPassesTheTypedTextsUnchanged) {
  // The tap gives the entry the focus, so that the typed text goes there.
  ASSERT_TRUE(harness.Tap(*page->UserNameEntry));
  ASSERT_TRUE(harness.Type("Zoë 名前"));
  ASSERT_TRUE(harness.Tap(*page->PasswordEntry));
  // The space inside the password must survive, as must the letters outside ASCII.
  ASSERT_TRUE(harness.Type("pä ss"));
  Settle();
  EXPECT_EQ(page->ViewModel->UserName.Get(), "Zoë 名前");
  EXPECT_EQ(page->ViewModel->Password.Get(), "pä ss");
  EXPECT_TRUE(page->PasswordEntry->IsPassword());
  EXPECT_EQ(page->Title(), Text(TextResourceSet3::SignInCaption()));

  const auto image = Screenshot();
  for (const auto& element : std::vector<std::shared_ptr<ui::View>>{
           page->LogoImage, page->UserNameEntry, page->PasswordEntry, page->SignInButton}) {
    EXPECT_TRUE(HasInk(image, *element));
  }
  EXPECT_TRUE(ShowsText(image, Text(TextResourceSet3::SignInCaption())));
  for (const char* name : {"LogoImage", "UserNameEntry", "PasswordEntry", "SignInButton"}) {
    EXPECT_NE(harness.FindByName(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace velkaro::test
