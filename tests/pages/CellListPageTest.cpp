/*
 * Runs CellListPage inside a navigation page over fake server, shell and page services, and checks
 * what it shows and which calls it makes. The entries come from a task that the test completes by
 * hand, so a page can be examined both while its load is open and after Arrive has delivered a
 * reply. The tests then filter through the bar or the view model, tap rows by index, and read the
 * outcome from the list's items, the view model and the calls the fakes recorded. Each test calls
 * Arrive once.
 */
#include "pages/CellListPage.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "platform/locator/Locator.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationPage.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/FakeShellState.h"
#include "util/IAppPages.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::locator::Locator;

// Derives both texts of an entry from one name: "South" gives the display name "South" and the
// refresh text "r-South". The rows show the first and a start is called with the second, so a
// recorded StartWorkspace(r-South) tells which entry was chosen and which field was passed on.
ActionEntriesReply Reply(const std::vector<std::string>& names) {
  ActionEntriesReply reply;
  for (const std::string& name : names) {
    reply.Items.push_back(WorkspaceInfo{.RefreshText = "r-" + name, .DisplayName = name});
  }
  return reply;
}

// The start page in its navigation page, over a server whose entries arrive when the test says.
class CellListPageTest : public PageFixture {
 protected:
  // The answer and the three services are registered before the page is created, so they are there
  // whenever the page or its view model first looks for them.
  void SetUp() override {
    PageFixture::SetUp();
    api->On<ActionEntriesReply>("Operation01", [this] { return entries.GetTask(); });
    Locator::Current().RegisterConstant<IShellStateService>(shell);
    Locator::Current().RegisterConstant<IServerApiClientProvider>(
        std::make_shared<testing::FakeServerApiClientProvider>(api));
    Locator::Current().RegisterConstant<IAppPages>(pages);
    page = CellListPage::Create();
    Show(std::make_shared<ui::NavigationPage>(page));
  }
  // TrySetResult, because a test that called Arrive has already set the result. For a test that
  // stopped earlier, say at a failed ASSERT, the empty reply ends the load instead of leaving it
  // waiting.
  void TearDown() override {
    entries.TrySetResult(ActionEntriesReply{});
    page.reset();
    PageFixture::TearDown();
  }

  // Returns once the view model has left its loading state, so assertions that follow see the rows
  // of this reply, already narrowed by a filter set earlier.
  void Arrive(const std::vector<std::string>& names) {
    entries.SetResult(Reply(names));
    RunUntil([this] { return !page->ViewModel->IsLoading.Get(); });
  }
  // Relies on the items being plain strings, the display names in row order. The test that puts a
  // number into the list does not call it.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& item : page->EntryList->Items()) shown.push_back(item.As<std::string>());
    return shown;
  }
  // Null when the empty-list text is not found, or when the element found is no Label.
  std::shared_ptr<ui::Label> Note() const {
    return std::dynamic_pointer_cast<ui::Label>(
        harness.FindByText(Text(TextResourceSet1::CellListEmptyText())));
  }
  void Filter(const std::string& text) {
    page->EntryFilterBar->SetText(text);
    Settle();
  }

  const std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  const std::shared_ptr<testing::FakeShellState> shell =
      std::make_shared<testing::FakeShellState>();
  const std::shared_ptr<testing::FakeAppPages> pages = std::make_shared<testing::FakeAppPages>();
  platform::async::TaskCompletionSource<ActionEntriesReply> entries;
  std::shared_ptr<CellListPage> page;
};

TEST_F(CellListPageTest, RefreshesUntilTheEntriesArriveThenShowsThemInTheirRows) {
  EXPECT_EQ(harness.FindByName("EntryList"), page->EntryList);
  EXPECT_EQ(harness.FindByName("EntryFilterBar"), page->EntryFilterBar);
  EXPECT_EQ(page->Title(), Text(TextResourceSet3::ActionListTitleText()));
  EXPECT_TRUE(page->EntryList->IsRefreshing());
  EXPECT_TRUE(Shown().empty());
  // Having no rows is not enough to bring up the note: while the load is open it must stay away.
  EXPECT_EQ(Note(), nullptr);

  Arrive({"North", "South", "West"});
  EXPECT_FALSE(page->EntryList->IsRefreshing());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"North", "South", "West"}));
  EXPECT_EQ(Note(), nullptr);
  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->EntryList));
  for (const char* name : {"North", "South", "West"}) EXPECT_TRUE(ShowsText(image, name));
}

TEST_F(CellListPageTest, NoEntriesShowTheNoteAndNoRows) {
  Arrive({});
  EXPECT_TRUE(Shown().empty());
  ASSERT_NE(Note(), nullptr);
  EXPECT_TRUE(HasInk(Screenshot(), *Note()));
}

TEST_F(CellListPageTest, TheFilterNarrowsByContainmentInAnyLetterCase) {
  // The entry without a name contains none of the searched letters, so it shows only under the two
  // filters that count as no filter, "" and blanks.
  Arrive({"North", "south", "Northeast", "", "Ärger"});
  struct Case {
    const char* Text;
    std::vector<std::string> Shown;
  };
  // The cases run one after another on the same page, so the list has to widen again as well: "x"
  // leaves no rows and the empty filter after it brings back all five. "ärg" finding "Ärger" needs
  // letter case handled beyond ASCII.
  const Case cases[] = {
      {"nor", {"North", "Northeast"}},
      {"SOUTH", {"south"}},
      {"th", {"North", "south", "Northeast"}},
      {"ärg", {"Ärger"}},
      {"x", {}},
      {"", {"North", "south", "Northeast", "", "Ärger"}},
      {"  ", {"North", "south", "Northeast", "", "Ärger"}},
  };
  for (const Case& c : cases) {
    Filter(c.Text);
    EXPECT_EQ(Shown(), c.Shown) << '"' << c.Text << '"';
    EXPECT_FALSE(page->EntryList->IsRefreshing()) << '"' << c.Text << '"';
  }
}

TEST_F(CellListPageTest, TheSearchButtonAndTypingFilterAlike) {
  Arrive({"North", "South"});
  ASSERT_TRUE(harness.Tap(*page->EntryFilterBar));
  ASSERT_TRUE(harness.Type("sou"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"South"});
  // Typing has narrowed the list already, so the button must leave the same single row.
  page->EntryFilterBar->PressSearchButton();
  EXPECT_EQ(Shown(), std::vector<std::string>{"South"});
}

TEST_F(CellListPageTest, TheFilterTextIsBoundBothWays) {
  Arrive({"North", "South"});
  ASSERT_TRUE(harness.Tap(*page->EntryFilterBar));
  ASSERT_TRUE(harness.Type("sou"));
  EXPECT_EQ(page->ViewModel->FilterText.Get(), std::optional<std::string>("sou"));
  page->ViewModel->FilterText.Set("nor");
  Settle();
  EXPECT_EQ(page->EntryFilterBar->Text(), "nor");
  EXPECT_EQ(Shown(), std::vector<std::string>{"North"});
}

TEST_F(CellListPageTest, AFilterTypedBeforeTheEntriesArriveAppliesToThem) {
  Filter("sou");
  EXPECT_TRUE(page->EntryList->IsRefreshing()) << "the load goes on";
  EXPECT_TRUE(page->ViewModel->IsLoading.Get());
  Arrive({"North", "South"});
  EXPECT_EQ(Shown(), std::vector<std::string>{"South"});
  EXPECT_TRUE(RowsStacked(Screenshot(), *page->EntryList));
}

// The row index counts in the filtered list. South is second in the reply but row 0 after "sou";
// an index into the unfiltered entries would choose North.
TEST_F(CellListPageTest, ATappedEntryIsChosenAndOpensBehindTheLoadingPage) {
  Arrive({"North", "South"});
  Filter("sou");
  harness.TapRow(*page->EntryList, 0);
  EXPECT_EQ(page->ViewModel->SelectedEntry(), "South");
  // The list gives up its own selection, while the view model keeps the chosen entry.
  EXPECT_TRUE(page->EntryList->SelectedItem().IsAbsent());
  RunUntil([this] { return !shell->Calls().empty(); });
  EXPECT_EQ(shell->Calls(), std::vector<std::string>{"StartWorkspace(r-South)"});
  EXPECT_EQ(pages->LoadingPages, 1);
}

// A tap while the chosen workspace opens chooses nothing more: no second loading page, no second
// start. Once the start has failed, the next tap chooses again.
TEST_F(CellListPageTest, ATapWhileAChosenEntryOpensChoosesNothingMore) {
  Arrive({"North", "South"});
  platform::async::TaskCompletionSource<> start;
  shell->Answer = [&start](const std::string&) { return start.GetTask(); };
  harness.TapRow(*page->EntryList, 0);
  harness.TapRow(*page->EntryList, 1);
  RunUntil([this] { return !shell->Calls().empty(); });
  // The first start has been recorded by now; settling further gives a wrongly started second one
  // the chance to show up.
  Settle();
  EXPECT_EQ(shell->Calls(), std::vector<std::string>{"StartWorkspace(r-North)"});
  EXPECT_EQ(pages->LoadingPages, 1);
  EXPECT_EQ(page->ViewModel->SelectedEntry(), "North");

  start.SetError(std::make_exception_ptr(std::runtime_error("The workspace did not start.")));
  // The failed start takes the loading page off the modal stack, and the next tap waits for that.
  RunUntil([this] { return application.ModalStack().empty(); });
  // The old answer would hand out the same failed task again, so it is removed before the second
  // choice.
  shell->Answer = nullptr;
  harness.TapRow(*page->EntryList, 1);
  RunUntil([this] { return shell->Calls().size() == 2u; });
  EXPECT_EQ(shell->Calls().back(), "StartWorkspace(r-South)");
  EXPECT_EQ(pages->LoadingPages, 2);
}

TEST_F(CellListPageTest, ARowThatHoldsNoEntryChoosesNothing) {
  Arrive({"North"});
  // An integer takes the place of the name a row normally holds, so the tap runs through the
  // page's handling with a value that cannot be an entry.
  page->EntryList->SetItems({platform::core::Value(7)});
  Settle();
  harness.TapRow(*page->EntryList, 0);
  Settle();
  EXPECT_EQ(page->ViewModel->SelectedEntry(), std::nullopt);
  EXPECT_TRUE(page->EntryList->SelectedItem().IsAbsent());
  EXPECT_EQ(pages->LoadingPages, 0);
  EXPECT_TRUE(shell->Calls().empty());
}

TEST_F(CellListPageTest, BackAndTheToolbarItemSignOutOnThisDeviceAndKeepThePage) {
  Arrive({"North"});
  EXPECT_TRUE(harness.RequestBack());
  Settle();
  ASSERT_TRUE(harness.TapToolbarItem(Text(TextResourceSet1::CellListToolbarText())));
  Settle();
  // Both ways out make the same call, hence the same line twice, once for back and once for the
  // toolbar item.
  EXPECT_EQ(shell->Calls(), (std::vector<std::string>{"SignOut(true)", "SignOut(true)"}));
  EXPECT_EQ(harness.ShownPages().back(), page);
}

}  // namespace
}  // namespace velkaro::test
