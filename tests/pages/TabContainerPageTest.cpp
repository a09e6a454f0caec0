/*
 * Runs the two-tab chart page inside a navigation page against a fake server and checks its
 * titles, icons, refresh, period choice and tab selection. The fixture registers the fake before
 * it creates the page and then waits until the loads of both tabs have ended, so a test starts
 * with filled charts and a steady number of calls. The helpers that tap a toolbar item wait in the
 * same way before they return. Requests are counted from the fake's call log, by the kind each tab
 * passes as first argument.
 */
#include "pages/TabContainerPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/views/ImageNames.h"
#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/PlotView.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "server/IServerApiClientProvider.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/MainLoopPump.h"
#include "viewmodels/IconNames.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using MaybeText = std::optional<std::string>;

ChartReplyA Buckets() {
  ChartReplyA reply;
  for (int32_t position = 0; position < 6; ++position) {
    // Just the position and the second and last values vary: position 5 gives 5, 5.0, 2, 3, 4, 5,
    // 11.0. Six differing items give the series points to draw.
    reply.Items.push_back({position, 1.0 * position, 2, 3, 4, 5, 6.0 + position});
  }
  return reply;
}

// The chart tab container in a navigation page, over a server that answers every chart.
class TabContainerPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    api->On<ChartReplyA, MaybeText, MaybeText, MaybeText>(
        "Operation26", [](MaybeText, MaybeText, MaybeText) {
          return platform::async::Task<ChartReplyA>::FromResult(Buckets());
        });
    // The provider has to be in place before the page is created, so that whatever looks it up
    // from then on gets the fake.
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(
        std::make_shared<testing::FakeServerApiClientProvider>(api));
    page = TabContainerPage::Create();
    Show(std::make_shared<ui::NavigationPage>(page));
    Idle();
  }
  void TearDown() override {
    page.reset();
    PageFixture::TearDown();
  }

  // Until no chart command of either tab runs.
  void Idle() {
    const auto idle = [this] {
      // A command that is running refuses CanExecute, so the wait is over once both commands of
      // both tabs accept again. Leaving one out would let a late answer reach the next check.
      for (const auto& tab : {page->FirstTab, page->SecondTab}) {
        if (!tab->ViewModel->LoadCommand()->CanExecute({}) ||
            !tab->ViewModel->RefreshCommand()->CanExecute({})) {
          return false;
        }
      }
      return true;
    };
    EXPECT_TRUE(testing::PumpUntil(idle));
    Settle();
  }
  // How often the server was asked for each tab's kind.
  std::vector<std::size_t> Asked() const {
    std::vector<std::size_t> counts;
    // One snapshot of the log serves both counts. Index 0 of the result is the first tab's kind
    // and index 1 the second's; calls to other operations are passed over.
    const auto calls = api->Calls();
    for (const auto kind : {TabContainerPage::FirstKind, TabContainerPage::SecondKind}) {
      counts.push_back(static_cast<std::size_t>(std::count_if(
          calls.begin(), calls.end(), [kind](const testing::FakeServerApi::Call& call) {
            return call.Operation == "Operation26" && call.Arguments.at(0) == kind;
          })));
    }
    return counts;
  }
  void Refresh() {
    // A failed ASSERT in a helper leaves just the helper; the test that called it runs on, with
    // the failure recorded.
    ASSERT_TRUE(harness.TapToolbarItem(Text(TextResourceSet1::RefreshItemText())));
    Idle();
  }
  std::vector<int32_t> Months() const {
    return {page->FirstTab->ViewModel->Months.Get(), page->SecondTab->ViewModel->Months.Get()};
  }
  void ChoosePeriod(const std::optional<std::string>& answer) {
    ASSERT_TRUE(harness.TapToolbarItem(Text(TextResourceSet1::PeriodChoiceItemText())));
    Settle();
    const auto sheet = ui::PageDialogQueue::Instance().Front();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Title(), Text(TextResourceSet1::PeriodChoiceItemText()));
    // An answer taps the entry with that text, while nullopt closes the sheet without choosing.
    // Both paths end in Idle, because a new period may load the charts again.
    ASSERT_TRUE(answer ? harness.AnswerDialog(*answer) : harness.DismissDialog());
    Idle();
  }

  const std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::shared_ptr<TabContainerPage> page;
};

TEST_F(TabContainerPageTest, ShowsOneChartPerKindUnderItsOwnTitleAndTheSharedIcon) {
  EXPECT_EQ(page->Title(), Text(TextResourceSet1::TabContainerTitleText()));
  EXPECT_FALSE(page->IsSwipePagingEnabled());
  const auto tabs = page->Tabs();
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].Title, Text(TextResourceSet1::TabContainerFirstTabText()));
  EXPECT_EQ(tabs[1].Title, Text(TextResourceSet1::TabContainerSecondTabText()));
  EXPECT_NE(tabs[0].Title, tabs[1].Title);
  EXPECT_EQ(tabs[0].Icon.File, IconNames::Chart);
  EXPECT_EQ(tabs[1].Icon.File, IconNames::Chart);
  EXPECT_TRUE(tabs[0].IsCurrent);
  EXPECT_NE(page->FirstTab->ViewModel->Kind(), page->SecondTab->ViewModel->Kind());

  const auto& items = page->ToolbarItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->IconImageSource().File, ImageNames::Refresh);
  EXPECT_EQ((std::vector<int>{items[0]->Priority(), items[1]->Priority()}),
            (std::vector<int>{1, 0}));
  EXPECT_EQ(items[1], page->PeriodChoiceItem);
  EXPECT_EQ(page->PeriodChoiceItem->IconImageSource().File, ImageNames::PeriodThree);

  const auto plot = std::dynamic_pointer_cast<ui::PlotView>(page->FirstTab->Content());
  ASSERT_NE(plot, nullptr);
  // The view must draw the very model the view model fills, otherwise later loads would not reach
  // the screen.
  EXPECT_EQ(plot->Model(), page->FirstTab->ViewModel->Chart()->Model());
  EXPECT_FALSE(page->FirstTab->ViewModel->Chart()->Series()[0]->Points().empty());
  EXPECT_TRUE(HasInk(Screenshot(), *plot));
}

TEST_F(TabContainerPageTest, RefreshAsksOnlyForTheShownTabsChart) {
  const auto atStart = Asked();
  Refresh();
  // Compared with the counts at the start, since the first loads are in the log already. One
  // refresh adds one call for the shown tab and none for the other.
  EXPECT_EQ(Asked(), (std::vector<std::size_t>{atStart[0] + 1, atStart[1]}));
  page->SelectTab(1);
  Settle();
  Refresh();
  EXPECT_EQ(Asked(), (std::vector<std::size_t>{atStart[0] + 1, atStart[1] + 1}));
}

TEST_F(TabContainerPageTest, ThePeriodChoiceSetsBothTabsAndTheItemsIcon) {
  const std::string format = Text(TextResourceSet1::PeriodChoiceFormat());
  // Formatted from the same resource as the sheet's entries, so the answer matches an entry in
  // whichever language is set.
  const std::string six = platform::core::Format(format, {6});
  struct Step {
    std::optional<std::string> Answer;
    int32_t Months;
    std::string_view Icon;
  };
  // The steps build on each other: six months is chosen first, because the page starts with the
  // icon for three. Cancelling and dismissing must then leave six in place, and the last step goes
  // back to three.
  const Step steps[] = {
      {six, 6, ImageNames::PeriodSix},
      {Text(TextResourceSet1::CancelText()), 6, ImageNames::PeriodSix},
      {std::nullopt, 6, ImageNames::PeriodSix},
      {platform::core::Format(format, {3}), 3, ImageNames::PeriodThree},
  };
  for (const Step& step : steps) {
    ChoosePeriod(step.Answer);
    EXPECT_EQ(Months(), (std::vector<int32_t>{step.Months, step.Months}))
        << step.Answer.value_or("<dismissed>");
    EXPECT_EQ(page->PeriodChoiceItem->IconImageSource().File, step.Icon)
        << step.Answer.value_or("<dismissed>");
  }
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(TabContainerPageTest, SelectTabShowsOnlyTabsThatExist) {
  // The indexes just outside the valid range of 0 to 1.
  for (const int index : {-1, 2}) {
    page->SelectTab(index);
    EXPECT_EQ(page->CurrentPage(), page->FirstTab) << index;
  }
  page->SelectTab(1);
  EXPECT_EQ(page->CurrentPage(), page->SecondTab);
  // Repeated from the second tab, so that falling back to the first one would be noticed.
  page->SelectTab(2);
  EXPECT_EQ(page->CurrentPage(), page->SecondTab);
}

}  // namespace
}  // namespace velkaro::test
