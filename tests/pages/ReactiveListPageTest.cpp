/*
 * Drives the two list pages over a dashboard item through the UI harness and checks the list's
 * items, the drawn rows and the entity pages that taps open. A test stores entities in the local
 * tables, reloads the source, shows a page, then types, taps or presses, and calls Settle where
 * the outcome has to run before it is checked. Opened entities are read from pages->TenTabPages,
 * which carries over between the cases of one test, so looped cases compare its size before and
 * after a tap. ShowLoaded covers the usual path; tests that need the source or the item, or
 * another order of loading and showing, build the page by hand.
 */
#include "pages/ReactiveListPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/ReactiveListPageB.h"
#include "pages/views/FieldGridView.h"
#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Harness.h"
#include "platform/ui/PageDialog.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "tests/pages/EntityListFixture.h"
#include "tests/platform/render/PixelProbe.h"
#include "viewmodels/dashboard/TitledDashboardItem.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

class ReactiveListPageTest : public EntityListFixture {
 protected:
  // The index counts realized cells, not items, so the two agree only while the realized cells
  // start at the first item. An index past them throws from at(), and a cell holding another kind
  // of view throws from the reference cast. The cell itself must be a ViewCell, since the pointer
  // cast gives null for others.
  static const FieldGridView& Row(const ui::ListView& list, std::size_t index) {
    const auto cell = std::dynamic_pointer_cast<ui::ViewCell>(list.RealizedCells().at(index));
    return dynamic_cast<const FieldGridView&>(*cell->View());
  }
  // Reads the list's items rather than its cells, so rows out of sight count too and the order is
  // the list's own. Each item must hold a record pointer.
  static std::vector<int32_t> Numbers(const ui::ListView& list) {
    std::vector<int32_t> numbers;
    for (const auto& item : list.Items())
      numbers.push_back(item.As<IEntriesSource::RecordPtr>()->Number1);
    return numbers;
  }
  // Taps the tile of the row as a finger would, at its centre.
  void TouchTile(const ui::ListView& list, std::size_t index) {
    // A tile at X 10 with width 40 is tapped at X 30. The assertion below ends only this helper
    // when the tap misses, so the calling test still runs on to its own checks.
    const ui::Rect bounds = ui::Harness::WindowBounds(Row(list, index).StatusTile());
    ASSERT_TRUE(harness.TapAt({bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}));
  }
  // For tests that look at the outcome at once. TouchTile alone leaves the work of the tap
  // pending, which lets a test land a second tap before it has run.
  void TapTile(const ui::ListView& list, std::size_t index) {
    TouchTile(list, index);
    Settle();
  }
  // The page over a new source's item, shown once the stored entities have loaded.
  template <class Page>
  std::shared_ptr<Page> ShowLoaded() {
    // The page is made before the reload and shown after it;
    // APageOverALoadedItemShowsItsEntriesAtOnce has the other order, with the source loaded first.
    const auto source = StoreJoinViewModel::Create();
    const auto page = Page::Create(std::make_shared<TitledDashboardItem>(source));
    Reload(*source);
    Show(page);
    return page;
  }
};

TEST_F(ReactiveListPageTest, KeystrokesAndTheSearchButtonNarrowTheList) {
  // Stored out of order, so the 1, 5, 12, 21 expected below cannot come from the order of storing.
  // The text "1" is part of 1, 12 and 21 but not of 5, and "12" is part of 12 alone.
  for (const int32_t number : {1, 12, 21, 5}) StoreEntity(number);
  const auto source = StoreJoinViewModel::Create();
  const auto item = std::make_shared<TitledDashboardItem>(source);
  const auto page = ReactiveListPage::Create(item);
  Reload(*source);
  Show(page);
  EXPECT_EQ(page->Title(), TextResourceSet1::SearchText().value_or(""));
  EXPECT_EQ(page->FilterBar->Placeholder(), page->Title());
  EXPECT_EQ(harness.FindByName(ReactiveListPage::FilterName), page->FilterBar);

  // No tap on the bar comes first: the keystroke has to reach it from the page as shown.
  ASSERT_TRUE(harness.Type("1"));
  Settle();
  EXPECT_EQ(item->SearchText.Get(), "1");
  EXPECT_EQ(Numbers(*page->ItemsList), (std::vector<int32_t>{1, 12, 21}));
  // The key adds to what the bar already holds, so "1" and then "2" search for "12".
  ASSERT_TRUE(harness.Type("2"));
  Settle();
  EXPECT_EQ(item->SearchText.Get(), "12");
  EXPECT_EQ(Numbers(*page->ItemsList), (std::vector<int32_t>{12}));

  // The search button hands the bar's text over again.
  item->SearchText.Set("");
  Settle();
  // All four rows are back because the item's text is empty, while the bar still holds "12" for
  // the button to hand over.
  EXPECT_EQ(Numbers(*page->ItemsList), (std::vector<int32_t>{1, 5, 12, 21}));
  page->FilterBar->PressSearchButton();
  Settle();
  EXPECT_EQ(item->SearchText.Get(), "12");
  EXPECT_EQ(Numbers(*page->ItemsList), (std::vector<int32_t>{12}));
}

TEST_F(ReactiveListPageTest, RowsComeWithTheAnnouncementsAndFollowTheItemsLayout) {
  StoreEntity(3);
  const auto source = StoreJoinViewModel::Create();
  const auto item = std::make_shared<TitledDashboardItem>(source);
  const auto page = ReactiveListPageB::Create(item);
  Show(page);
  // The page is on screen before anything is loaded, so its rows can only come from what the
  // source announces later.
  EXPECT_TRUE(page->ItemsList->Items().empty());

  Reload(*source);
  // An assertion, as Row throws when there is no cell. Nothing settles in between, so the row has
  // to be there when Reload returns.
  ASSERT_EQ(Numbers(*page->ItemsList), (std::vector<int32_t>{3}));
  // This reference into the cell is used only up to the next reload, which may replace the cells.
  const FieldGridView& row = Row(*page->ItemsList, 0);
  EXPECT_EQ(row.NumberLabel().Text(), "3");
  // The item's layout numbers 1, 2, 3, 0 and 1 as kinds and tile selection.
  EXPECT_EQ(row.FieldKindOf(1), FieldKind::Category);
  EXPECT_EQ(row.FieldKindOf(2), FieldKind::DaysSinceEvent);
  EXPECT_EQ(row.FieldKindOf(3), FieldKind::ReferenceDate);
  EXPECT_EQ(row.FieldKindOf(4), FieldKind::None);
  EXPECT_FALSE(row.CaptionLabel(4).IsVisible());
  EXPECT_EQ(row.StatusTile().StatusSelection(), StatusSelection::Auto);

  // Stored later but with the lower number: the second reload has to give 1, 3 and not append to
  // 3, 1.
  StoreEntity(1);
  Reload(*source);
  EXPECT_EQ(Numbers(*page->ItemsList), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(page->Title(), item->Title.Get());
  EXPECT_EQ(page->Header().Text(), item->Title.Get());
}

// As the dashboard's search page is: made over a source whose records came before the page.
TEST_F(ReactiveListPageTest, APageOverALoadedItemShowsItsEntriesAtOnce) {
  for (const int32_t number : {2, 1}) StoreEntity(number);
  const auto source = StoreJoinViewModel::Create();
  // The source loads before the item and the pages exist, so no announcement of this load can
  // reach them; they have to take up the entries the source already holds.
  Reload(*source);
  const auto item = std::make_shared<TitledDashboardItem>(source);
  const auto search = ReactiveListPage::Create(item);
  // Both pages share the one item, and showing the first must not use up what the second shows.
  const auto tile = ReactiveListPageB::Create(item);
  Show(search);
  EXPECT_EQ(Numbers(*search->ItemsList), (std::vector<int32_t>{1, 2}));
  Show(tile);
  EXPECT_EQ(Numbers(*tile->ItemsList), (std::vector<int32_t>{1, 2}));
}

TEST_F(ReactiveListPageTest, ARowTapOpensTheEntityAndLeavesNothingSelected) {
  StoreEntity(7);
  const auto page = ShowLoaded<ReactiveListPageB>();
  harness.TapRow(*page->ItemsList, 0);
  Settle();
  ASSERT_EQ(pages->TenTabPages.size(), 1u);
  EXPECT_EQ(pages->TenTabPages[0].Record->Number1, 7);
  // A tap on the row itself starts at 0, while a tile gives the start that belongs to its status.
  EXPECT_EQ(pages->TenTabPages[0].Start, 0);
  EXPECT_TRUE(page->ItemsList->SelectedItem().IsAbsent());

  // Anything but an entity opens nothing and is not kept selected either.
  page->ItemsList->SetItems({platform::core::Value(std::string("not an entity"))});
  Settle();
  harness.TapRow(*page->ItemsList, 0);
  Settle();
  // Still the one page from the first tap, since a string is no record to open.
  EXPECT_EQ(pages->TenTabPages.size(), 1u);
  EXPECT_TRUE(page->ItemsList->SelectedItem().IsAbsent());
}

TEST_F(ReactiveListPageTest, ATileOpensTheTabOfItsShownStatus) {
  GrantRights({"EntityPeriods", "EntityCommands"});
  StoreEntity(1, Detail::Missing);
  StoreEntity(2, Detail::First);
  StoreEntity(3, Detail::Second);
  const auto page = ShowLoaded<ReactiveListPage>();
  // Fixes the order of the rows, on which the number c.Row + 1 checked below relies.
  ASSERT_EQ(Numbers(*page->ItemsList), (std::vector<int32_t>{1, 2, 3}));
  const auto image = Screenshot();
  EXPECT_TRUE(HasInk(image, *page->FilterBar));
  EXPECT_TRUE(RowsStacked(image, *page->ItemsList));
  // First and second cross over here: an entity with Detail::First shows FirstShown but opens at
  // SecondRightStart, and one with Detail::Second opens at FirstRightStart. An empty Start stands
  // for a tile that shows nothing and opens nothing.
  const struct {
    std::size_t Row;
    int Shown;
    std::optional<int32_t> Start;
  } cases[] = {{0, StatusView::NothingShown, std::nullopt},
               {1, StatusView::FirstShown, PageLauncherViewModel::SecondRightStart},
               {2, StatusView::SecondShown, PageLauncherViewModel::FirstRightStart}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    EXPECT_EQ(Row(*page->ItemsList, c.Row).ShownStatus(), c.Shown);
    // Opened pages pile up over the loop, so each case counts from its own start: row 0 leaves the
    // size at 0, row 1 takes it from 0 to 1 and row 2 from 1 to 2.
    const std::size_t before = pages->TenTabPages.size();
    TapTile(*page->ItemsList, c.Row);
    if (!c.Start) {
      EXPECT_EQ(pages->TenTabPages.size(), before);
      continue;
    }
    ASSERT_EQ(pages->TenTabPages.size(), before + 1);
    EXPECT_EQ(pages->TenTabPages.back().Start, *c.Start);
    EXPECT_EQ(pages->TenTabPages.back().Record->Number1, static_cast<int32_t>(c.Row + 1));
  }
}

// Row and tile taps that come while the page's entity is pushed open nothing more; once the push
// has ended, the next tap opens again (each case after the first).
TEST_F(ReactiveListPageTest, TapsWhileAnEntityOpensOpenNothingMore) {
  GrantRights({"EntityPeriods", "EntityCommands"});
  StoreEntity(1, Detail::First);
  StoreEntity(2, Detail::Second);
  const auto source = StoreJoinViewModel::Create();
  const auto item = std::make_shared<TitledDashboardItem>(source);
  Reload(*source);
  // One tap, either on the status tile of the row or on the row itself.
  struct Touch {
    bool Tile;
    std::size_t Row;
  };
  // The second tap goes to the other row in every case, so a wrong winner shows in the number. In
  // the second case the tile of row 0 comes before row 1, and the one page opened is for entity 1
  // at SecondRightStart.
  const struct {
    Touch First;
    Touch Second;
    int32_t Number;
    int32_t Start;
  } cases[] = {
      {{false, 0}, {false, 1}, 1, 0},
      {{true, 0}, {false, 1}, 1, PageLauncherViewModel::SecondRightStart},
      {{false, 1}, {true, 0}, 2, 0},
      {{true, 1}, {true, 0}, 2, PageLauncherViewModel::FirstRightStart},
  };
  for (const bool search : {false, true}) {
    SCOPED_TRACE(search ? "search page" : "dashboard page");
    // The two Create calls return different pointer types; the cast to the base gives the
    // conditional one type to convert to.
    const std::shared_ptr<ReactiveListPageBase> page =
        search ? std::static_pointer_cast<ReactiveListPageBase>(ReactiveListPage::Create(item))
               : ReactiveListPageB::Create(item);
    Show(page);
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.Number << " from " << c.Start);
      const std::size_t before = pages->TenTabPages.size();
      // There must be no Settle between the two touches: it would let the first push end, and the
      // second tap would then rightly open a page of its own.
      for (const Touch& touch : {c.First, c.Second}) {
        if (touch.Tile) {
          TouchTile(*page->ItemsList, touch.Row);
        } else {
          harness.TapRow(*page->ItemsList, touch.Row);
        }
      }
      // Lets the push end, which also makes the page take taps again for the next case.
      Settle();
      ASSERT_EQ(pages->TenTabPages.size(), before + 1);
      EXPECT_EQ(pages->TenTabPages.back().Record->Number1, c.Number);
      EXPECT_EQ(pages->TenTabPages.back().Start, c.Start);
    }
  }
}

// The row's tap and both tiles' taps, on the page the entity was tapped on.
TEST_F(ReactiveListPageTest, AnEntityThatDoesNotOpenShowsTheErrorAlertAndThePageStays) {
  GrantRights({"EntityPeriods", "EntityCommands"});
  StoreEntity(1, Detail::First);
  StoreEntity(2, Detail::Second);
  const auto page = ShowLoaded<ReactiveListPage>();
  // Set once the list page is up, so that the failure meets the entity pages the taps ask for.
  pages->PageFailure =
      std::make_exception_ptr(platform::core::InvalidOperationError("The page cannot be made."));
  const struct {
    const char* Name;
    std::function<void()> Tap;
  } cases[] = {{"row", [&] { harness.TapRow(*page->ItemsList, 0); }},
               {"first tile", [&] { TapTile(*page->ItemsList, 0); }},
               {"second tile", [&] { TapTile(*page->ItemsList, 1); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The log runs on through the cases, so each one counts from here and allows exactly one new
    // error line.
    const std::size_t errorLines = ErrorLines();
    c.Tap();
    Settle();
    const auto alert = ui::PageDialogQueue::Instance().Front();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title(), TextResourceSet3::ErrorTitleText().value_or(""));
    EXPECT_EQ(ErrorLines(), errorLines + 1);
    // The alert is closed within its own case; the next case expects to find its own at the front
    // of the queue.
    ASSERT_TRUE(harness.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
    Settle();
    EXPECT_EQ(harness.ShownPages().back(), page);
  }
  // Finding the prefix at position 0 means the text begins with it. No record may do so: the
  // failure has to end in the alert and not also be reported as unobserved.
  for (const auto& record : logs->Records())
    EXPECT_NE(record.Text.rfind("Unobserved failure", 0), 0u) << record.ErrorMessage;
}

TEST_F(ReactiveListPageTest, TheLoadingRowShowsExactlyWhileTheItemRefreshes) {
  // Nothing is stored or reloaded, as the test sets the refreshing flag by hand.
  const auto item = std::make_shared<TitledDashboardItem>(StoreJoinViewModel::Create());
  const auto page = ReactiveListPageB::Create(item);
  Show(page);
  EXPECT_FALSE(page->LoadingRow().IsVisible());
  item->IsRefreshing.Set(true);
  Settle();
  EXPECT_TRUE(page->LoadingRow().IsVisible());
  // The list's own refreshing state has to follow the same flag as the loading row.
  EXPECT_TRUE(page->ItemsList->IsRefreshing());
  item->IsRefreshing.Set(false);
  Settle();
  EXPECT_FALSE(page->LoadingRow().IsVisible());
}

TEST_F(ReactiveListPageTest, ScreenshotShowsTheTitleAndRowsWithTilesOfEveryColour) {
  // Kind, row and expected colour share one index: entity n takes seconds[n - 1], stands on row n
  // - 1 and has the colour expected[n - 1]. Entity 3 is thus Alarm on row 2, drawn as (255, 0, 0).
  const DetailKind seconds[] = {DetailKind::Watch, DetailKind::Raised, DetailKind::Alarm,
                                DetailKind::Critical};
  for (int32_t number = 1; number <= 4; ++number)
    StoreEntity(number, Detail::Second, seconds[number - 1]);
  // Entities 5 and 6 add a tile with the first detail and one without any; their colours are not
  // compared below.
  StoreEntity(5, Detail::First);
  StoreEntity(6, Detail::Missing);
  const auto page = ShowLoaded<ReactiveListPageB>();
  const auto image = Screenshot();
  EXPECT_TRUE(ShowsText(image, page->Header().Text()));
  EXPECT_TRUE(RowsStacked(image, *page->ItemsList));
  const auto& list = *page->ItemsList;
  // The loop reads rows by realized cell, so all six must have one.
  ASSERT_GE(list.RealizedCells().size(), 6u);
  const platform::core::Color expected[] = {
      platform::core::Color::FromRgb(255, 102, 0), platform::core::Color::FromRgb(255, 204, 0),
      platform::core::Color::FromRgb(255, 0, 0), platform::core::Color::FromRgb(0, 0, 0)};
  for (std::size_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    // Window positions serve directly as pixel positions in the screenshot: a tile with its left
    // edge at 10 and its bottom at 50 is sampled at (16, 44).
    const ui::Rect tile = ui::Harness::WindowBounds(Row(list, row).StatusTile());
    // Inside the rounded corner, left of the texts.
    const auto colour =
        image.PixelAt(static_cast<int>(tile.X + 6), static_cast<int>(tile.Bottom() - 6));
    EXPECT_TRUE(platform::render::testing::Near(colour, expected[row]));
  }
}

}  // namespace
}  // namespace velkaro::test
