/*
 * Opens a DayPeriodPage over a fake server and checks its rows, its refresh indicator and its
 * reload when the entity changes. SetUp fixes the time and the local zone and registers the fake,
 * then Open makes and shows the page for an entity number and Loaded waits until the load is over.
 * The fake answers at once with the reply member unless a test has queued a source in held, which
 * keeps that load pending until the test completes it. A test therefore prepares reply or held
 * before the step that starts a load.
 */
#include "pages/DayPeriodPage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/core/Connection.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "viewmodels/IconNames.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::async::MainLoop;
using platform::async::Task;
using platform::async::TaskCompletionSource;
using platform::core::Color;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::render::testing::Near;
using MaybeText = std::optional<std::string>;

// The virtual clock starts here. Tests that don't check dates also use it as the date of their
// entries.
const DateTime Now(2024, 2, 29, 10, 0, 0, 0, DateTimeKind::Utc);
const Color Highlighted = Color::FromRgb(255, 165, 0);
const Color PlainBackground = Color::FromRgb(255, 255, 255);

std::shared_ptr<const MainEntityRecord> PeriodEntity(int32_t number) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Number1 = number;
  return entity;
}

// The texts of a cell's five labels, in the order added.
std::vector<std::string> CellTexts(const ui::Cell& cell) {
  // The casts to references throw std::bad_cast when the cell or its view has another type, so a
  // changed row layout fails the test instead of giving wrong texts.
  const auto& grid = dynamic_cast<const ui::Grid&>(*dynamic_cast<const ui::ViewCell&>(cell).View());
  std::vector<std::string> texts;
  for (const auto& child : grid.Children()) {
    texts.push_back(dynamic_cast<const ui::Label&>(*child).Text());
  }
  return texts;
}

class DayPeriodPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    clock = platform::async::VirtualClock::Install(Now.Ticks());
    platform::core::SetLocalTimeZone(platform::core::TimeZone::Fixed(TimeSpan::FromHours(1)));
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(provider);
    // The handler reads reply when the call comes, not when it is registered, so a test can change
    // reply between two loads.
    api->On<EventsReply, int64_t, MaybeText, MaybeText>(
        "Operation24", [this](int64_t, MaybeText, MaybeText) {
          if (held.empty()) return Task<EventsReply>::FromResult(reply);
          // Takes the oldest held source off the queue. The copy shares its task with the copy the
          // test kept, so the test can still complete this load after the queue is empty.
          auto next = held.front();
          held.pop_front();
          return next.GetTask();
        });
  }
  void TearDown() override {
    // The page is released before the base class tears down and before the clock is removed, so it
    // doesn't outlive what it was shown with.
    page.reset();
    PageFixture::TearDown();
    // The clock and the zone are set for the whole process, so both are cleared here to keep them
    // from later tests.
    platform::core::SetCurrentClock(nullptr);
    platform::core::SetLocalTimeZone(nullptr);
  }

  void Open(int32_t number) {
    page = DayPeriodPage::Create(PeriodEntity(number));
    // The command's end is announced from the worker after it can execute again, and the quiet
    // period counts from that announcement: the test watches for it after the view model does.
    executing = page->ViewModel->LoadCommand()->IsExecuting().Subscribe(
        [this](bool now) { executingNow = now; });
    Show(page);
  }
  // Waits for the load, then for the quiet period after which the indicator goes off.
  void Loaded() {
    // Both conditions are needed: the command can execute again slightly before its end is
    // announced, and a quiet period counted from the earlier moment would end too soon.
    RunUntil([this] { return page->ViewModel->LoadCommand()->CanExecuteNow() && !executingNow; });
    MainLoop::Instance().RunFor(TimeSpan::FromSeconds(1));
    Settle();
  }

  // Must stay declared before provider, whose initializer uses it. Tests read the recorded calls
  // from this same object.
  std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::shared_ptr<testing::FakeServerApiClientProvider> provider =
      std::make_shared<testing::FakeServerApiClientProvider>(api);
  std::shared_ptr<platform::async::VirtualClock> clock;
  EventsReply reply;
  // Sources for loads that a test completes by hand, taken from the front. While it is empty,
  // calls are answered with reply.
  std::deque<TaskCompletionSource<EventsReply>> held;
  std::shared_ptr<DayPeriodPage> page;
  platform::core::Connection executing;
  // Atomic because the worker's announcement writes it while Loaded polls it from the test's
  // thread.
  std::atomic<bool> executingNow = false;
};

TEST_F(DayPeriodPageTest, ShowsEachEntryAsFiveValuesOnTheEntrysOwnColour) {
  // The entries differ in all that the row shows: the first is open and has all its values, the
  // second is closed and lacks two optional ones.
  reply.Items = {StatusEntryRecord{DateTime(2024, 2, 1, 8, 30, 0, 0, DateTimeKind::Utc), "open",
                                   StatusKind::Heat, "north gate", "sensor 4"},
                 StatusEntryRecord{DateTime(2024, 1, 15, 23, 5, 0, 0, DateTimeKind::Utc), "closed",
                                   std::nullopt, std::nullopt, "manual"}};
  Open(42);
  Loaded();

  EXPECT_EQ(page->Title(), page->ViewModel->Title.Get());
  EXPECT_FALSE(page->Title().empty());
  EXPECT_EQ(page->IconImageSource().File, IconNames::Period);
  EXPECT_EQ(page->FindByName("ThisPage"), page);
  EXPECT_EQ(page->FindByName("PeriodList"), page->PeriodList);
  EXPECT_EQ(api->Calls().size(), 1u) << "the entity is loaded once";

  const auto& cells = page->PeriodList->RealizedCells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(CellTexts(*cells[0]), (std::vector<std::string>{"Open", "02/01/2024 09:30", "Heat",
                                                            "north gate", "sensor 4"}))
      << "dates in local time";
  // At one hour ahead of UTC, 23:05 on January 15 becomes 00:05 on January 16, so a missing
  // conversion would show in the day as well as the hour. The two absent values still give labels
  // with empty texts, which keeps the count at five.
  EXPECT_EQ(CellTexts(*cells[1]),
            (std::vector<std::string>{"Closed", "01/16/2024 00:05", "", "", "manual"}));

  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->PeriodList));
  // Pairs each row with its expected background: the open entry is highlighted, the closed one is
  // plain.
  for (const auto& [row, colour] : {std::pair{0, Highlighted}, {1, PlainBackground}}) {
    const ui::Rect bounds = ui::Harness::WindowBounds(*cells[row]);
    // Probes three corners a few pixels inside the row, away from its edges. For a row from x 0 to
    // 320 the columns are 2 and 317. Checking both sides shows that the colour fills the row's
    // width.
    for (const auto& [x, y] : {std::pair{bounds.X + 2, bounds.Y + 2},
                               {bounds.Right() - 3, bounds.Bottom() - 3},
                               {bounds.Right() - 3, bounds.Y + 2}}) {
      EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(x), static_cast<int>(y)), colour))
          << "row " << row << " at " << x << ", " << y;
    }
  }
  EXPECT_TRUE(ShowsText(image, "north gate"));
}

TEST_F(DayPeriodPageTest, ShowsTheRefreshIndicatorWhileLoadingAndOffersNoPull) {
  // Keeps a copy of the queued source, since the handler removes the queue's own element.
  auto first = held.emplace_back();
  Open(7);
  // The queue empties when the server call takes the source, so from here the load is running and
  // has no reply yet.
  RunUntil([this] { return held.empty(); });
  EXPECT_TRUE(page->PeriodList->IsRefreshing());
  EXPECT_FALSE(harness.PullToRefresh(*page->PeriodList));

  first.SetResult(EventsReply{{StatusEntryRecord{Now, "open", std::nullopt, {}, {}}}});
  Loaded();
  EXPECT_FALSE(page->PeriodList->IsRefreshing());
  EXPECT_FALSE(harness.PullToRefresh(*page->PeriodList));
  EXPECT_EQ(api->Calls().size(), 1u) << "a pull starts no load";
  EXPECT_EQ(page->PeriodList->RealizedCells().size(), 1u);
}

TEST_F(DayPeriodPageTest, AnotherEntityReplacesTheEntries) {
  reply.Items = {StatusEntryRecord{Now, "open", std::nullopt, {}, {}}};
  Open(1);
  Loaded();
  ASSERT_EQ(page->PeriodList->RealizedCells().size(), 1u);

  // Must be set before the entity changes, because that change starts the second load and the load
  // reads reply.
  reply.Items = {StatusEntryRecord{Now, "closed", std::nullopt, {}, {}},
                 StatusEntryRecord{Now, "idle", std::nullopt, {}, {}}};
  page->ViewModel->Record.Set(PeriodEntity(2));
  Loaded();
  const auto& cells = page->PeriodList->RealizedCells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(CellTexts(*cells[0])[0], "Closed");
  EXPECT_EQ(CellTexts(*cells[1])[0], "Idle");
  ASSERT_EQ(api->Calls().size(), 2u);
  // The fake records arguments as text, so the entity number 2 is compared as a string. This shows
  // that the second load asked for the new entity.
  EXPECT_EQ(api->Calls()[1].Arguments[0], "2");
}

}  // namespace
}  // namespace velkaro::test
