/*
 * Checks a page that shows two charts of one subject and refreshes both from a single toolbar
 * item. The fixture holds back the answer to one server operation behind a completion source, so a
 * test can look at the page before the result arrives and then release it. The other chart calls
 * get empty replies at once. Refreshes are counted from the captured log lines, not from the page
 * itself.
 */
#include "pages/TwoTabPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "pages/views/ImageNames.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/locator/Locator.h"
#include "platform/ui/NavigationPage.h"
#include "resources/TextResourceSet1.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/EmptyChartAnswers.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "viewmodels/ChartTexts.h"

namespace velkaro::test {
namespace {

using platform::async::TaskCompletionSource;
using Text = std::optional<std::string>;

class TwoTabPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    testing::TemporaryLocalDatabase::EnsureOpen();
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(provider);
    testing::AnswerChartsWithEmptyReplies(*api);
    // The level trend answers when the test says. The answer is shared with the fake, which a
    // fetch still running on the pool may call once the test has ended.
    api->On<ChartReplyD, int64_t, Text, Text>(
        "Operation21", [trend = trend](int64_t, Text, Text) { return trend->GetTask(); });
    // A number of its own, so no test meets another's cached chart.
    static int64_t next = 8801;
    subject->Number64 = next++;
    subject->Key = "north wing";
  }
  void TearDown() override {
    // Ends a fetch still waiting for the answer, so that the base TearDown does not leave it
    // pending. If the test has already given a result, this attempt changes nothing.
    trend->TrySetResult(ChartReplyD{});
    page.reset();
    PageFixture::TearDown();
  }

  // Works on the log records taken at the time of the call and counts those whose text equals the
  // refresh text, so both charts add to one total.
  std::size_t Refreshes() const {
    const auto records = logs->Records();
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(),
                      [](const auto& r) { return r.Text == ChartTexts::CommonRefresh; }));
  }

  std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::shared_ptr<testing::FakeServerApiClientProvider> provider =
      std::make_shared<testing::FakeServerApiClientProvider>(api);
  // The handler in SetUp copies this pointer, so the source lives on for a late call even when the
  // fixture is gone.
  std::shared_ptr<TaskCompletionSource<ChartReplyD>> trend =
      std::make_shared<TaskCompletionSource<ChartReplyD>>();
  std::shared_ptr<TextMappedRecord> subject = std::make_shared<TextMappedRecord>();
  std::shared_ptr<TwoTabPage> page;
};

TEST_F(TwoTabPageTest, HoldsBothChartsOfTheSubjectAndOneRefreshItemForBoth) {
  page = TwoTabPage::Create(subject);
  EXPECT_EQ(page->Entity, subject);
  ASSERT_EQ(page->Children().size(), 2u);
  EXPECT_EQ(page->Children()[0], page->FirstTab);
  EXPECT_EQ(page->Children()[1], page->SecondTab);
  EXPECT_EQ(page->FirstTab->ViewModel->Subject.Get(), subject);
  EXPECT_EQ(page->SecondTab->ViewModel->Subject.Get(), subject);
  EXPECT_FALSE(page->IsSwipePagingEnabled());
  EXPECT_EQ(Refreshes(), 2u) << "each chart refreshes once while it is made";

  ASSERT_EQ(page->ToolbarItems().size(), 1u);
  const auto& item = *page->ToolbarItems().front();
  EXPECT_EQ(item.Text(), TextResourceSet1::RefreshItemText().value_or(""));
  EXPECT_EQ(item.IconImageSource().File, ImageNames::Refresh);
  EXPECT_EQ(item.Priority(), 1);

  Show(std::make_shared<platform::ui::NavigationPage>(page));
  ASSERT_TRUE(harness.TapToolbarItem(item.Text()));
  // Two lines come from making the charts and two from the press. Nothing settles in between, so
  // both refreshes must have been logged when the tap returns.
  EXPECT_EQ(Refreshes(), 4u) << "one press refreshes both charts";

  const auto image = Screenshot();
  EXPECT_TRUE(TabsShown(image, *page));
  EXPECT_TRUE(HasInk(image, *page->FirstTab->Content()));
}

TEST_F(TwoTabPageTest, TheTitleStaysEmptyUntilTheFirstChartHasAResult) {
  page = TwoTabPage::Create(subject);
  Show(page);
  // All other work has run out here, so the title is empty because the held answer is missing and
  // not because the page had no time.
  Settle();
  EXPECT_EQ(page->Title(), "");

  ChartReplyD reply;
  reply.LatestResult = 17;
  trend->TrySetResult(reply);
  // The fetch may finish on a pool thread, so the test polls for the title instead of settling
  // once. A result of 17 then shows as the subject's text followed by " (17)".
  RunUntil([this] { return !page->Title().empty(); });
  EXPECT_EQ(page->Title(), subject->DisplayText() + " (17)");
}

TEST_F(TwoTabPageTest, GoesWithItsChartsWhenDropped) {
  page = TwoTabPage::Create(subject);
  Show(page);
  const std::weak_ptr<TwoTabPage> gone = page;
  const std::weak_ptr<EntityListViewModelD> first = page->FirstTab->ViewModel;
  const std::weak_ptr<EntityListViewModelE> second = page->SecondTab->ViewModel;
  application.SetMainPage(nullptr);
  page.reset();
  // The answer arrives after the page was let go. The fetch can then end and release what it
  // holds, which the expired pointers below depend on.
  trend->TrySetResult(ChartReplyD{});
  Settle();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(second.expired());
}

}  // namespace
}  // namespace velkaro::test
