/*
 * Opens three list pages with a hundred rows each, upright and on its side, and checks that the
 * list stays within the page, realizes few cells and can be scrolled to a last row that takes
 * taps. SetUp provides the same hundred numbers as local entities and as search replies. Each Open
 * helper shows its page on the root, waits for its search where it has one, and returns the list
 * inside the page that shown keeps alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/SimpleListPage.h"
#include "pages/TemplatedGridListPage.h"
#include "pages/TemplatedGridListPageB.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ListView.h"
#include "server/database/LocalDatabase.h"
#include "server/records/MainEntityRecord.h"
#include "tests/pages/SearchFlowFixture.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

constexpr int kRows = 100;

class SearchPageScrollingTest : public SearchFlowFixture {
 protected:
  // Every number from 1 to 100 goes into the local table, into the reply to a search without text
  // and into the reply to "tag", so each page finds a hundred rows by its own path.
  void SetUp() override {
    SearchFlowFixture::SetUp();
    std::vector<DataRecord14> entities;
    std::vector<KeyedIntRecordD> keys;
    for (int32_t number = 1; number <= kRows; ++number) {
      MainEntityRecord entity;
      entity.Number1 = number;
      entity.OptionalNumber1 = number;
      LocalDatabase::Connection().InsertOrReplace(entity);
      entities.push_back(DataRecord14{.Number64 = number,
                                      .OptionalNumber = number,
                                      .Number = 0,
                                      .Ref1 = "Entity " + std::to_string(number),
                                      .Ref2 = "G"});
      keys.push_back(KeyedIntRecordD{.Key = "Tag " + std::to_string(number), .Number = number});
    }
    Answer("", entities);
    Answer("tag", keys);
  }
  // The page is let go before the base teardown clears the root and the main page.
  void TearDown() override {
    shown.reset();
    SearchFlowFixture::TearDown();
  }

  // Shows the page with its hundred rows; its list.
  ui::ListView& OpenSimpleList() {
    auto page = SimpleListPage::Create(std::make_shared<CommandListViewModel>());
    ShowOnRoot(page);
    // Holds the page, and with it the list returned by reference, until the next page is opened or
    // the test ends.
    shown = page;
    return *page->CommandList;
  }
  ui::ListView& OpenResults() {
    auto page = TemplatedGridListPage::Create(std::make_shared<HelperPropertyViewModel>());
    ShowOnRoot(page);
    // Nothing is typed here, so the rows come from the reply to the search without text.
    Searched(*page->ViewModel);
    shown = page;
    return *page->ResultList;
  }
  ui::ListView& OpenKeys() {
    auto viewModel = std::make_shared<HelperPropertyViewModelB>();
    auto page = TemplatedGridListPageB::Create(viewModel);
    ShowOnRoot(page);
    // The text is set once the page is shown; Searched then moves the clock past the typing pause,
    // without which the search would not be sent.
    page->Keypad->SetText("tag");
    Searched(*viewModel);
    shown = page;
    return *page->ResultList;
  }

  // The page opened last, whose bounds the test measures the list against.
  std::shared_ptr<ui::Page> shown;
};

// Each search page with a hundred rows, upright and on its side: the list ends inside the page,
// builds cells for the rows it shows and a few more, and scrolls to its last row, which takes a
// tap there.
TEST_F(SearchPageScrollingTest, AHundredRowsScrollWithinThePage) {
  const struct {
    const char* Name;
    std::function<ui::ListView&()> Open;
  } pages[] = {
      {"SimpleListPage", [this]() -> ui::ListView& { return OpenSimpleList(); }},
      {"TemplatedGridListPage", [this]() -> ui::ListView& { return OpenResults(); }},
      {"TemplatedGridListPageB", [this]() -> ui::ListView& { return OpenKeys(); }},
  };
  for (const auto& page : pages) {
    // The second size swaps the sides of the first, which turns the window on its side. The page
    // is opened anew for each.
    for (const ui::Size window : {Window, ui::Size{Window.Height, Window.Width}}) {
      SCOPED_TRACE(std::string(page.Name) + (window.Width > window.Height ? " on its side" : ""));
      ui::ListView& list = page.Open();
      // The size is applied after the page is open, so its bounds have to be read after this
      // layout and the settling.
      harness.LayOut(window.Width, window.Height);
      Settle();
      ASSERT_EQ(list.Items().size(), static_cast<std::size_t>(kRows));
      const ui::Rect pageBounds = ui::Harness::WindowBounds(*shown);
      const ui::Rect listBounds = ui::Harness::WindowBounds(list);
      // The half unit leaves room for rounding in the layout.
      EXPECT_LE(listBounds.Bottom(), pageBounds.Bottom() + 0.5);
      // The lowest row gives the most rows that could fit, and so the loosest fair limit. With a
      // page 600 high and rows of 50, that is 12 rows and 3 spare, so at most 15 of the 100 may
      // have cells.
      const double rowHeight =
          *std::min_element(list.RowHeights().begin(), list.RowHeights().end());
      EXPECT_LE(static_cast<double>(list.RealizedCells().size()),
                std::ceil(pageBounds.Height / rowHeight) + 3);

      list.ScrollTo(kRows - 1);
      Settle();
      EXPECT_GT(list.FirstVisibleIndex(), 0u);
      // Null when the row has no cell, which would mean the scroll did not reach it.
      const auto last = list.CellForItem(kRows - 1);
      ASSERT_NE(last, nullptr);
      const ui::Rect row = ui::Harness::WindowBounds(*last);
      EXPECT_LE(row.Bottom(), pageBounds.Bottom() + 0.5);
      // Stays empty if the tap misses the row, and an empty optional does not equal kRows - 1, so
      // a miss fails the check.
      std::optional<int> tapped;
      const auto connection = list.ItemTapped().Subscribe(
          [&](const ui::ItemTappedArgs& args) { tapped = args.ItemIndex; });
      EXPECT_TRUE(harness.TapAt(ui::Point{row.X + row.Width / 2, row.Y + row.Height / 2}));
      EXPECT_EQ(tapped, kRows - 1);
      // Lets whatever the tap set off finish before the next pass opens another page.
      Settle();
    }
  }
}

}  // namespace
}  // namespace velkaro::test
