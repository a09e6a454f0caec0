/*
 * Checks the detail page's two status tiles and its list of rows. DetailEntity builds an entity
 * whose detail and two status dates can be left out one by one, and Open shows a new page for it
 * and lets the main loop settle. The tests then compare the page with its view model, change the
 * entity on a page already shown, and tap tiles and rows to see what the commands emit.
 */
#include "pages/EntityDetailPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "tests/pages/support/PageFixture.h"
#include "viewmodels/RecordDetailViewModel.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::core::DateTime;

const DateTime DetailDay = DateTime(2026, 3, 4, 12, 0, 0, 0, platform::core::DateTimeKind::Utc);

// Without detail the two date flags have no effect. With detail both kinds are always filled in
// and only the dates vary, so a tile's visibility can be traced to its date alone.
std::shared_ptr<const MainEntityRecord> DetailEntity(bool detail, bool firstDated,
                                                     bool secondDated) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Number1 = 5;
  entity->OptionalNumber1 = 1234;
  entity->Ref2 = "Second reference";
  if (detail) {
    auto record = std::make_shared<DetailRecord>();
    record->KindA = 1;
    record->KindB = DetailKind::Watch;
    // Optional1 dates the first status and Optional3 the second.
    if (firstDated) record->Optional1 = DetailDay;
    if (secondDated) record->Optional3 = DetailDay;
    entity->Ref8 = std::move(record);
  }
  return entity;
}

// The caption and the value of a row's cell.
std::vector<std::string> RowTexts(const ui::Cell& cell) {
  // As the casts are to references, a row built from other types throws std::bad_cast and fails
  // the test.
  const auto& grid = dynamic_cast<const ui::Grid&>(*dynamic_cast<const ui::ViewCell&>(cell).View());
  std::vector<std::string> texts;
  for (const auto& child : grid.Children()) {
    texts.push_back(dynamic_cast<const ui::Label&>(*child).Text());
  }
  return texts;
}

class EntityDetailPageTest : public PageFixture {
 protected:
  // Releases the page before the base class takes down what it was shown in.
  void TearDown() override {
    page.reset();
    PageFixture::TearDown();
  }

  // Can be called repeatedly in one test: each call replaces the page member with a page for the
  // new entity.
  void Open(std::shared_ptr<const MainEntityRecord> entity) {
    page = EntityDetailPage::Create(std::move(entity));
    Show(page);
    Settle();
  }

  std::shared_ptr<EntityDetailPage> page;
};

// The three flags after the name are the arguments of DetailEntity, the last two the expected
// visibility of the tiles.
struct TileCase {
  const char* Name;
  bool Detail;
  bool FirstDated;
  bool SecondDated;
  bool FirstShown;
  bool SecondShown;
};

TEST_F(EntityDetailPageTest, ShowsATileForEachStatusThatHasADate) {
  // Covers each date alone, both and neither, and an entity with no detail at all. In "second
  // only" the flags true, false, true give a detail with just Optional3, so the first tile is
  // hidden and the second is shown.
  const TileCase cases[] = {
      {"no detail", false, false, false, false, false},
      {"first only", true, true, false, true, false},
      {"second only", true, false, true, false, true},
      {"both", true, true, true, true, true},
      {"neither", true, false, false, false, false},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(DetailEntity(c.Detail, c.FirstDated, c.SecondDated));
    EXPECT_EQ(page->FirstStatusTile->IsVisible(), c.FirstShown);
    EXPECT_EQ(page->SecondStatusTile->IsVisible(), c.SecondShown);
    // A tile's status, item and command are checked only where it is expected to be visible.
    if (c.FirstShown) {
      EXPECT_EQ(page->FirstStatusTile->ShownStatus(), StatusView::FirstShown);
      EXPECT_EQ(page->FirstStatusTile->Item(), page->ViewModel->Record.Get());
      EXPECT_EQ(page->FirstStatusTile->Command(), page->FirstStatusCommand);
    }
    if (c.SecondShown) {
      EXPECT_EQ(page->SecondStatusTile->ShownStatus(), StatusView::SecondShown)
          << "the second tile shows the second status also when the first has a date";
      EXPECT_EQ(page->SecondStatusTile->Command(), page->SecondStatusCommand);
    }
  }
}

// Uses one page throughout, so it tests updates and not the first drawing: the entity goes from a
// first date only, to a second date only, to no detail. Each change is settled before the tiles
// are read.
TEST_F(EntityDetailPageTest, AnotherEntityRedrawsTheTiles) {
  Open(DetailEntity(true, true, false));
  page->ViewModel->Record.Set(DetailEntity(true, false, true));
  Settle();
  EXPECT_FALSE(page->FirstStatusTile->IsVisible());
  EXPECT_TRUE(page->SecondStatusTile->IsVisible());
  EXPECT_EQ(page->SecondStatusTile->Item(), page->ViewModel->Record.Get());

  // Removing the detail must hide the tile that was visible a moment ago, not leave the earlier
  // status standing.
  page->ViewModel->Record.Set(DetailEntity(false, false, false));
  Settle();
  EXPECT_FALSE(page->SecondStatusTile->IsVisible());
}

TEST_F(EntityDetailPageTest, ATapOnATileEmitsThatTileOnItsCommandAlone) {
  Open(DetailEntity(true, true, true));
  // Declared before the subscriptions that capture them by reference, so they are destroyed after
  // them.
  std::vector<std::shared_ptr<StatusView>> first;
  std::vector<std::shared_ptr<StatusView>> second;
  const auto firstResults = page->FirstStatusCommand->Results().Subscribe(
      [&](const std::shared_ptr<StatusView>& tile) { first.push_back(tile); });
  const auto secondResults = page->SecondStatusCommand->Results().Subscribe(
      [&](const std::shared_ptr<StatusView>& tile) { second.push_back(tile); });

  ASSERT_TRUE(harness.Tap(*page->FirstStatusTile));
  Settle();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], page->FirstStatusTile);
  EXPECT_TRUE(second.empty());

  ASSERT_TRUE(harness.Tap(*page->SecondStatusTile));
  Settle();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], page->SecondStatusTile);
  // Still one: the tap on the second tile added nothing to the first command's results.
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(harness.ShownPages().back(), page) << "the page itself does nothing more";
}

TEST_F(EntityDetailPageTest, ListsTheRowsOfTheEntityAndKeepsNoRowSelected) {
  Open(DetailEntity(true, true, true));
  EXPECT_EQ(page->FindByName("ThisPage"), page);
  EXPECT_EQ(page->FindByName("DetailList"), page->DetailList);
  EXPECT_EQ(page->FindByName("FirstStatusTile"), page->FirstStatusTile);
  EXPECT_EQ(page->FindByName("SecondStatusTile"), page->SecondStatusTile);
  EXPECT_EQ(page->IconImageSource().File, RecordDetailViewModel::IconName);
  EXPECT_EQ(page->Title(), page->ViewModel->Title.Get());

  const auto& rows = *page->ViewModel->Rows.Get();
  const auto& cells = page->DetailList->RealizedCells();
  // Without these two assertions the loop below could run zero times and pass without comparing a
  // row.
  ASSERT_FALSE(rows.empty());
  ASSERT_FALSE(cells.empty());
  // Bounded by both sizes, because the list's realized cells need not be as many as the view
  // model's rows.
  for (std::size_t i = 0; i < cells.size() && i < rows.size(); ++i) {
    EXPECT_EQ(RowTexts(*cells[i]), (std::vector<std::string>{rows[i].Caption, rows[i].Value}))
        << "row " << i;
  }

  // Taps the second row, as the index starts at 0. After settling, the selection must be absent
  // again.
  harness.TapRow(*page->DetailList, 1);
  Settle();
  EXPECT_TRUE(page->DetailList->SelectedItem().IsAbsent());

  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->DetailList));
  EXPECT_TRUE(HasInk(image, *page->FirstStatusTile));
  EXPECT_TRUE(HasInk(image, *page->SecondStatusTile));
  EXPECT_TRUE(ShowsText(image, "Second reference"));
  // Compares the lower edge of the first row with the upper edge of the first tile, both in window
  // coordinates.
  EXPECT_LT(ui::Harness::WindowBounds(*cells.front()).Bottom(),
            ui::Harness::WindowBounds(*page->FirstStatusTile).Y)
      << "the tiles sit below the list";
}

}  // namespace
}  // namespace velkaro::test
