/*
 * Runs the same three tests over six chart pages, which differ in their item type and in whether
 * they refresh from their constructor or from a toolbar item. Open makes the page with a fresh
 * item but doesn't show it, so a test can check what the constructor did before the main loop
 * runs. Refreshes are counted from the log, and SettleCommands waits until the view model's two
 * commands are idle. A test calls AnswerEverything before Open if it wants the server calls to
 * succeed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "pages/EntityChartPage1.h"
#include "pages/EntityChartPage2.h"
#include "pages/EntityChartPage3.h"
#include "pages/EntityChartPage4.h"
#include "pages/EntityChartPage5.h"
#include "pages/EntityChartPage6.h"
#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/locator/Locator.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/PlotView.h"
#include "resources/TextResourceSet1.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/EmptyChartAnswers.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "viewmodels/ChartTexts.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

// Numbers no other test of this program uses, so no test meets another's cached charts.
int32_t UniqueNumber() {
  // The counter lives as long as the process and only rises, so two items never share a number in
  // one run: the first gets 7100, the next 7101.
  static std::atomic<int32_t> next{7100};
  return next++;
}

// The unnamed tag argument carries no data. Its type picks the overload, so Open can ask for an
// item by the page's item type. A page with a new item type needs another overload.
std::shared_ptr<const MainEntityRecord> MakeItem(std::type_identity<MainEntityRecord>) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Number1 = UniqueNumber();
  return entity;
}

std::shared_ptr<const TextMappedRecord> MakeItem(std::type_identity<TextMappedRecord>) {
  auto subject = std::make_shared<TextMappedRecord>();
  subject->Number64 = UniqueNumber();
  subject->Key = "north";
  return subject;
}

// Typed tests take types as parameters, not values, so the flag travels with the page class inside
// one type.
template <class TPage, bool RefreshesAtStart>
struct ChartCase {
  using Page = TPage;
  static constexpr bool AtStart = RefreshesAtStart;
};

template <class TCase>
class EntityChartPagesTest : public PageFixture {
 protected:
  using Page = typename TCase::Page;

  void SetUp() override {
    PageFixture::SetUp();
    // The recent period's markers read the stored parameters.
    testing::TemporaryLocalDatabase::EnsureOpen();
    // Has to be registered before Open, because some pages start their refresh inside the
    // constructor.
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(provider);
  }
  void TearDown() override {
    page.reset();
    PageFixture::TearDown();
  }

  // Left out of SetUp on purpose of the failure test, which needs the calls to stay unanswered.
  void AnswerEverything() { testing::AnswerChartsWithEmptyReplies(*api); }

  void Open() {
    // The item pointer may point to a const record, while the MakeItem tags name the plain type.
    // Removing const makes them match: a pointer to const MainEntityRecord selects the first
    // overload.
    page = std::make_shared<Page>(
        MakeItem(std::type_identity<std::remove_const_t<typename Page::ItemPtr::element_type>>{}));
  }

  // The refreshes the page's view model started: each logs one line when it starts.
  std::size_t Refreshes() const {
    const auto records = logs->Records();
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(),
                      [](const auto& r) { return r.Text == ChartTexts::CommonRefresh; }));
  }
  // Runs the main loop until both commands can execute again. With no command started it has
  // nothing to wait for.
  void SettleCommands() {
    RunUntil([this] {
      return page->ViewModel->RefreshCommand()->CanExecuteNow() &&
             page->ViewModel->LoadCommand()->CanExecuteNow();
    });
  }

  std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::shared_ptr<testing::FakeServerApiClientProvider> provider =
      std::make_shared<testing::FakeServerApiClientProvider>(api);
  std::shared_ptr<Page> page;
};

using ChartCases =
    ::testing::Types<ChartCase<EntityChartPage1, false>, ChartCase<EntityChartPage2, false>,
                     ChartCase<EntityChartPage3, false>, ChartCase<EntityChartPage4, false>,
                     ChartCase<EntityChartPage5, true>, ChartCase<EntityChartPage6, true>>;
TYPED_TEST_SUITE(EntityChartPagesTest, ChartCases);

TYPED_TEST(EntityChartPagesTest, RefreshesOnceWhileMadeOrOncePerPressOfItsItem) {
  this->AnswerEverything();
  this->Open();
  auto& page = *this->page;
  EXPECT_EQ(this->Refreshes(), TypeParam::AtStart ? 1u : 0u)
      << "counted before the main loop ran: the refresh starts inside the constructor";

  // Decided at compile time for each case: a page that refreshes by itself has an empty toolbar,
  // the others have exactly one item.
  if constexpr (TypeParam::AtStart) {
    EXPECT_TRUE(page.ToolbarItems().empty());
  } else {
    ASSERT_EQ(page.ToolbarItems().size(), 1u);
    const auto& item = *page.ToolbarItems().front();
    EXPECT_EQ(item.Text(), TextResourceSet1::RefreshItemText().value_or(""));
    EXPECT_EQ(item.IconImageSource().File, ImageNames::Refresh);
    EXPECT_EQ(item.Order(), ui::ToolbarItemOrder::Default);
    EXPECT_EQ(item.Priority(), 0);

    this->Show(this->page);
    this->SettleCommands();
    // The loop isn't run to completion between presses, so a press can meet a refresh that is
    // still running. The count was 0 after Open, so three presses must bring it to 3.
    for (int press = 0; press < 3; ++press) {
      ASSERT_TRUE(this->harness.TapToolbarItem(item.Text()));
    }
    EXPECT_EQ(this->Refreshes(), 3u) << "each press starts one execution, also while one runs";
  }
  // Applies to both kinds of page: started refreshes finish before the test ends and the page is
  // released.
  this->SettleCommands();
}

TYPED_TEST(EntityChartPagesTest, ShowsTheViewModelsTitleIconAndChartAndFollowsThem) {
  this->AnswerEverything();
  this->Open();
  auto& page = *this->page;
  const auto& model = *page.ViewModel;
  EXPECT_FALSE(page.Title().empty());
  EXPECT_EQ(page.Title(), model.Title.Get());
  EXPECT_EQ(page.IconImageSource().File, model.Icon.Get());
  EXPECT_EQ(page.BackgroundColor(), LayoutValues::ChartBackground);
  // The cast gives null if the content isn't a plot view, and the assertion then stops the test
  // before plot is used.
  const auto plot = std::dynamic_pointer_cast<ui::PlotView>(page.Content());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->Model(), model.Chart()->Model());
  EXPECT_EQ(plot->HorizontalOptions(), LayoutValues::PlotOption);
  EXPECT_EQ(plot->VerticalOptions(), LayoutValues::PlotOption);

  // The page is compared right after the two values are set, with no wait between, so the bindings
  // have to pass changes on synchronously.
  page.ViewModel->Title.Set("Another title");
  page.ViewModel->Icon.Set("another.png");
  EXPECT_EQ(page.Title(), "Another title");
  EXPECT_EQ(page.IconImageSource().File, "another.png");
  this->SettleCommands();

  this->Show(this->page);
  const auto image = this->Screenshot();
  // Ink is measured against the chart's own background colour, because the plot isn't drawn on the
  // default one.
  EXPECT_TRUE(this->HasInk(image, *plot, LayoutValues::ChartBackground));
}

// AnswerEverything is not called here, so the refresh meets failing server calls. The page must
// stay on top with no dialog queued, and the errors must appear in the log.
TYPED_TEST(EntityChartPagesTest, AFailingRefreshLeavesThePageAsItWas) {
  this->Open();
  this->Show(this->page);
  // Pages that refresh at the start have already begun their failing refresh in Open. The others
  // need a press.
  if constexpr (!TypeParam::AtStart) {
    ASSERT_TRUE(this->harness.TapToolbarItem(TextResourceSet1::RefreshItemText().value_or("")));
  }
  this->SettleCommands();
  this->Settle();
  EXPECT_EQ(ui::PageDialogQueue::Instance().Front(), nullptr);
  EXPECT_EQ(this->harness.ShownPages().back(), this->page);
  EXPECT_GT(this->ErrorLines(), 0u) << "the view model reports the failures";
}

}  // namespace
}  // namespace velkaro::test
