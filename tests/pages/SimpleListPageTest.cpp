/*
 * Stores a handful of entities in the local database, shows the list page over them and drives it
 * through the UI harness as a user would. The entities are written before the page is created, so
 * each test starts from the same four rows. Typing checks the rows, the count in the title and the
 * note for an empty result; taps follow the flow from the list to the key search and on to the
 * assignment. Stack sizes include the dashboard at the bottom, so the list makes two pages, the
 * key search three and the assignment four.
 */
#include "pages/SimpleListPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/FormattedTextPageB.h"
#include "pages/TemplatedGridListPageB.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Label.h"
#include "platform/ui/Navigation.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "server/records/MainEntityRecord.h"
#include "tests/pages/SearchFlowFixture.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

std::string Caption() { return TextResourceSet3::EntryListCaption().value_or(""); }
// A count of 4 gives the caption followed by " (4)"; the tests compare whole titles, so the space
// and the brackets count too.
std::string Counted(int count) { return Caption() + " (" + std::to_string(count) + ")"; }

// Entities 1 to 4 without event key, the order numbers 12, 21, 123 and none; entity 5 has a key
// and is not listed.
class SimpleListPageTest : public SearchFlowFixture {
 protected:
  void SetUp() override {
    SearchFlowFixture::SetUp();
    // Entity n takes the order at index n - 1, so entity 4 has none, and entity 5 would show up as
    // "5" if its key did not keep it out.
    const std::optional<int32_t> orders[] = {12, 21, 123, std::nullopt, 5};
    for (int32_t number = 1; number <= 5; ++number) {
      MainEntityRecord entity;
      entity.Number1 = number;
      entity.OptionalNumber1 = orders[number - 1];
      if (number == 5) entity.Ref4 = "K5";
      LocalDatabase::Connection().InsertOrReplace(entity);
    }
    page = SimpleListPage::Create(std::make_shared<CommandListViewModel>());
  }
  void TearDown() override {
    // Released before the base fixture tears down, since the member itself would otherwise hold
    // the page beyond that step.
    page.reset();
    SearchFlowFixture::TearDown();
  }

  // The rows' texts as shown.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    // The reference casts throw std::bad_cast on a cell or view of another kind, so an unexpected
    // row fails the test instead of being left out.
    for (const auto& cell : page->CommandList->RealizedCells()) {
      const auto& view = dynamic_cast<const ui::ViewCell&>(*cell).View();
      rows.push_back(dynamic_cast<const ui::Label&>(*view).Text());
    }
    return rows;
  }
  bool NoteShown() const {
    const auto note = harness.FindByText(TextResourceSet1::NoResultsText().value_or(""));
    return note != nullptr;
  }

  std::shared_ptr<SimpleListPage> page;
};

TEST_F(SimpleListPageTest, TypingNarrowsTheRowsAndTheCountTitleAndNoMatchShowsTheNote) {
  ShowOnRoot(page);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"12", "21", "123", ""}));
  EXPECT_EQ(page->Title(), Counted(4));
  EXPECT_FALSE(NoteShown());
  ASSERT_TRUE(page->CommandFilterBar->IsFocused()) << "the bar takes the focus on showing";

  // Keystrokes add up in the focused bar: typing "2" after "1" filters by "12", which is why 21
  // drops out; "123" then keeps one row and "1239" none. The entry without an order number matches
  // no digit.
  const struct {
    const char* Typed;
    std::vector<std::string> Rows;
  } cases[] = {
      {"1", {"12", "21", "123"}},
      {"2", {"12", "123"}},
      {"3", {"123"}},
      {"9", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    ASSERT_TRUE(harness.Type(c.Typed));
    Settle();
    EXPECT_EQ(Rows(), c.Rows);
    EXPECT_EQ(page->Title(), Counted(static_cast<int>(c.Rows.size())));
    EXPECT_EQ(NoteShown(), c.Rows.empty());
  }

  // Only the text filters: the search button adds nothing.
  page->CommandFilterBar->SetText("");
  Settle();
  page->CommandFilterBar->SearchButtonPressed().Raise(ui::SearchButtonPressedArgs{});
  Settle();
  EXPECT_EQ(Rows().size(), 4u);
  EXPECT_EQ(page->ViewModel->SearchText.Get(), std::optional<std::string>(""));
}

TEST_F(SimpleListPageTest, ATapOpensTheKeySearchForTheEntryWithoutTheCountUntilComingBack) {
  ShowOnRoot(page);
  // Presented beforehand, so that the check after the tap can show that the tap closed it.
  root->SetIsPresented(true);
  harness.TapRow(*page->CommandList, 1);
  RunUntil([&] { return Stack().size() == 3u; });

  const auto search = Top<TemplatedGridListPageB>();
  ASSERT_NE(search, nullptr);
  // Row index 1 is entity 2: its order number 21 travels as SelectedValue, its own number 2 as
  // SelectedNumber.
  EXPECT_EQ(search->ViewModel->SelectedValue.Get(), std::optional<int32_t>(21));
  EXPECT_EQ(search->ViewModel->SelectedNumber, 2);
  EXPECT_EQ(page->Title(), Caption());
  EXPECT_FALSE(root->IsPresented());

  PopTop();
  EXPECT_EQ(page->Title(), Counted(4));
}

TEST_F(SimpleListPageTest, TheKeyFlowReturnsToAFreshListInPlaceOfItsThreePages) {
  Answer("", {KeyedIntRecordD{.Key = "Tag 7", .Number = 7}});
  ShowOnRoot(page);
  harness.TapRow(*page->CommandList, 0);
  RunUntil([&] { return Stack().size() == 3u; });
  const auto search = Top<TemplatedGridListPageB>();
  ASSERT_NE(search, nullptr);
  Searched(*search->ViewModel);
  harness.TapRow(*search->ResultList, 0);
  RunUntil([&] { return Stack().size() == 4u; });
  const auto assignment = Top<FormattedTextPageB>();
  ASSERT_NE(assignment, nullptr);
  // Entity 1 and its order number 12 pass through the key search unchanged; the 7 of the tapped
  // key record must not take their place.
  EXPECT_EQ(assignment->ViewModel->EntityNumber(), 1);
  EXPECT_EQ(assignment->ViewModel->SelectedValue.Get(), std::optional<int32_t>(12));

  assignment->CancelButton->SendClicked();
  // A size of two would also fit the old list left on top, so the wait asks for a different page
  // as well.
  RunUntil([&] { return Stack().size() == 2u && Stack().back() != page; });
  const auto fresh = Top<SimpleListPage>();
  ASSERT_NE(fresh, nullptr);
  // Cancelling assigned no key, so all four entries are still listed.
  EXPECT_EQ(fresh->ViewModel->EntryCount(), 4);
}

// Taps that come while the next page of the flow is pushed open nothing more, so that the flow's
// way back takes its own pages alone; once a push has ended, the next tap opens again.
TEST_F(SimpleListPageTest, TapsWhileTheNextPageOpensOpenNothingMore) {
  Answer("", {KeyedIntRecordD{.Key = "Tag 7", .Number = 7},
              KeyedIntRecordD{.Key = "Tag 8", .Number = 8}});
  ShowOnRoot(page);
  harness.TapRow(*page->CommandList, 0);
  // Nothing settles between the two taps, so the second one arrives while the push for the first
  // is still under way.
  harness.TapRow(*page->CommandList, 1);
  Settle();
  EXPECT_EQ(Stack().size(), 3u) << "one key search over the list";
  auto search = Top<TemplatedGridListPageB>();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->ViewModel->SelectedValue.Get(), std::optional<int32_t>(12));

  PopTop();
  harness.TapRow(*page->CommandList, 1);
  Settle();
  search = Top<TemplatedGridListPageB>();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->ViewModel->SelectedValue.Get(), std::optional<int32_t>(21));

  Searched(*search->ViewModel);
  harness.TapRow(*search->ResultList, 0);
  harness.TapRow(*search->ResultList, 1);
  Settle();
  EXPECT_EQ(Stack().size(), 4u) << "one assignment over the key search";
  const auto assignment = Top<FormattedTextPageB>();
  ASSERT_NE(assignment, nullptr);
  EXPECT_EQ(assignment->ViewModel->KeyText.Get(), std::optional<std::string>("Tag 7"));

  assignment->CancelButton->SendClicked();
  RunUntil([&] {
    const auto fresh = Top<SimpleListPage>();
    return fresh && fresh != page;
  });
  EXPECT_EQ(Stack().size(), 2u) << "the fresh list alone over the dashboard";
}

TEST_F(SimpleListPageTest, TapsOpenNothingBesideARootPage) {
  // Shown as the main page itself, not through ShowOnRoot, so a tap has no stack to push onto.
  Show(page);
  harness.TapRow(*page->CommandList, 0);
  Settle();
  EXPECT_EQ(page->Title(), Counted(4)) << "the title keeps its count";
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(SimpleListPageTest, TheRowsLieBelowTheFilterInOrder) {
  ShowOnRoot(page);
  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->CommandList));
  EXPECT_TRUE(ShowsText(image, "123"));
  EXPECT_TRUE(HasInk(image, *page->CommandFilterBar));
}

}  // namespace
}  // namespace velkaro::test
