/*
 * Checks the page that lists the stored subjects with a switch for each and writes the switches
 * back through its save button. The set-up stores three subjects and pushes the page on a
 * navigation page; a test then taps switches, saves or goes back, and compares the stored flags,
 * the change signals and whether the page is still on top. Switches are addressed by list position
 * but stored flags are read by subject number, so the two orders must be kept apart.
 */
#include "pages/ButtonListPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/sql/TableMapping.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/Switch.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/StoreDownloads.h"
#include "server/database/LocalDatabase.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

// The stored flags by subject number.
std::vector<bool> StoredFlags() {
  std::vector<bool> flags;
  LocalDatabase::Connection().Table<DataRecord43>().ForEach(
      [&](DataRecord43&& row) { flags.push_back(row.Flag); });
  return flags;
}

class ButtonListPageTest : public PageFixture {
 protected:
  // The names make the orders differ: by value 2 comes before 10, then b. So list rows 0, 1 and 2
  // are subjects 3, 2 and 1, and flags stored as true, true, false show as false, true, true.
  void SetUp() override {
    PageFixture::SetUp();
    testing::TemporaryLocalDatabase::EnsureOpen();
    auto& database = LocalDatabase::Connection();
    // A trigger left by a test that ended early would make later writes fail, so it goes before
    // the rows are set up.
    database.Execute("DROP TRIGGER IF EXISTS RefuseSubject");
    database.DeleteAll<DataRecord43>();
    database.InsertOrReplace(DataRecord43{.Number64 = 1, .Ref1 = "b", .Flag = true});
    database.InsertOrReplace(DataRecord43{.Number64 = 2, .Ref1 = "10", .Flag = true});
    database.InsertOrReplace(DataRecord43{.Number64 = 3, .Ref1 = "2", .Flag = false});
    signals =
        ButtonListPage::DataChanged().Subscribe([this](bool value) { signalled.push_back(value); });
    // The navigation page has a plain page at its root, so closing the pushed page has somewhere
    // to return to.
    Show(navigation);
    page = ButtonListPage::Create();
    (void)navigation->GetNavigation().Push(page, false);
    Settle();
  }
  void TearDown() override {
    // The signal is static and outlives the fixture, while the handler holds this, so it must be
    // disconnected before the fixture goes.
    signals.Disconnect();
    LocalDatabase::Connection().Execute("DROP TRIGGER IF EXISTS RefuseSubject");
    page.reset();
    PageFixture::TearDown();
  }

  // The switch of the row at the index, in the list's order (numbers by value, then names).
  ui::Switch& Toggle(std::size_t index) const {
    const auto& cell = dynamic_cast<const ui::ViewCell&>(*page->Choices->CellForItem(index));
    // The row's grid holds the switch as its second child. The reference casts throw if the row is
    // built differently, so a wrong layout cannot pass unnoticed.
    return dynamic_cast<ui::Switch&>(*dynamic_cast<ui::Grid&>(*cell.View()).Children().at(1));
  }
  void Save() {
    // A fatal check in a helper leaves only the helper; the calling test goes on and fails at its
    // own checks.
    ASSERT_TRUE(harness.Tap(*harness.FindByText(Text(TextResourceSet1::SaveButtonText()))));
    Settle();
  }
  bool PageShown() const { return navigation->GetNavigation().NavigationStack().back() == page; }

  std::shared_ptr<ui::NavigationPage> navigation =
      std::make_shared<ui::NavigationPage>(std::make_shared<ui::ContentPage>());
  std::shared_ptr<ButtonListPage> page;
  std::vector<bool> signalled;
  platform::core::Connection signals;
};

TEST_F(ButtonListPageTest, ShowsEachSubjectWithItsSwitchInOrder) {
  const auto image = Screenshot();
  EXPECT_EQ(page->FindByName("ChoiceList"), page->Choices);
  EXPECT_TRUE(RowsStacked(image, *page->Choices));
  for (const char* text : {"2", "10", "b"}) EXPECT_TRUE(ShowsText(image, text));
  EXPECT_EQ(
      (std::vector<bool>{Toggle(0).IsToggled(), Toggle(1).IsToggled(), Toggle(2).IsToggled()}),
      (std::vector<bool>{false, true, true}));
}

TEST_F(ButtonListPageTest, SavingWritesEveryRowSignalsAndCloses) {
  // A row changed behind the page's back shows that an untouched row is written too.
  LocalDatabase::Connection().UpdateAll(
      std::vector<DataRecord43>{{.Number64 = 1, .Ref1 = "b", .Flag = false}});
  // Row 1 is subject 2, which this turns off. The page then holds true, false, false for subjects
  // 1 to 3, while the database holds false, true, false until the save.
  ASSERT_TRUE(harness.Tap(Toggle(1)));
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{false, true, false})) << "stored only by the button";
  Save();
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, false, false}));
  // One signal for the whole save, not one for each of the three rows.
  EXPECT_EQ(signalled, std::vector<bool>{true});
  EXPECT_FALSE(PageShown());
}

// A sync stores the subjects anew while the page is open: subject 1 renamed, 3 gone, 4 new.
TEST_F(ButtonListPageTest, SavingWritesTheMarksIntoTheSubjectsAsASyncStoredThemMeanwhile) {
  SyncDownloads downloads;
  downloads.Subjects = {{.Number64 = 1, .Ref1 = "b renamed", .Flag = true},
                        {.Number64 = 2, .Ref1 = "10", .Flag = true},
                        {.Number64 = 4, .Ref1 = "new", .Flag = true}};
  StoreDownloads(LocalDatabase::Connection(), std::nullopt, std::move(downloads));
  // The open page still has its old rows, so rows 1 and 2 are subjects 2 and 1, and both go from
  // on to off.
  ASSERT_TRUE(harness.Tap(Toggle(1)));
  ASSERT_TRUE(harness.Tap(Toggle(2)));
  Save();
  std::vector<std::string> stored;
  LocalDatabase::Connection().Table<DataRecord43>().ForEach([&](DataRecord43&& row) {
    stored.push_back(std::to_string(row.Number64) + " " + row.Ref1.value_or("") +
                     (row.Flag ? " on" : " off"));
  });
  // The save takes over just the flags: subject 1 keeps its new name, subject 3 is not brought
  // back, and subject 4, which the page does not know, stays on.
  EXPECT_EQ(stored, (std::vector<std::string>{"1 b renamed off", "2 10 off", "4 new on"}));
  EXPECT_EQ(signalled, std::vector<bool>{true});
}

TEST_F(ButtonListPageTest, GoingBackStoresNothingAndSignalsNothing) {
  // Row 0 is subject 3, whose flag would read true below if going back stored the change.
  ASSERT_TRUE(harness.Tap(Toggle(0)));
  ASSERT_TRUE(harness.RequestBack());
  Settle();
  EXPECT_FALSE(PageShown());
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(signalled.empty());
}

TEST_F(ButtonListPageTest, AFailedWriteStoresNoRowAndKeepsThePageWithAnAlert) {
  const std::string table = platform::sql::TableSchema::Quote(
      platform::sql::TableMapping<DataRecord43>::Get().Schema().Table());
  // Refuses subject 1, the last row of the list. In SQLite, ABORT undoes just the statement that
  // failed, so rows written by earlier statements stay unless a transaction around them is rolled
  // back.
  LocalDatabase::Connection().Execute("CREATE TRIGGER RefuseSubject BEFORE UPDATE ON " + table +
                                      " WHEN NEW.Number64 = 1 BEGIN SELECT RAISE(ABORT, "
                                      "'refused'); END");
  // Turns subject 3 on and subject 1 off. If the write of subject 3 had survived the failure, the
  // third flag would read true at the end.
  ASSERT_TRUE(harness.Tap(Toggle(0)));
  ASSERT_TRUE(harness.Tap(Toggle(2)));
  Save();
  const auto dialog = ui::PageDialogQueue::Instance().Front();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Title(), Text(TextResourceSet3::ErrorTitleText()));
  EXPECT_EQ(dialog->Message(), Text(TextResourceSet3::ErrorMessageText()));
  // The dialog has to be answered before the page is checked, as the page must still be there once
  // the alert is gone.
  ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet3::AlertCloseText())));
  Settle();
  EXPECT_TRUE(PageShown());
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, true, false})) << "the first rows rolled back";
  EXPECT_TRUE(signalled.empty());
  EXPECT_EQ(ErrorLines(), 1u);
  const auto records = logs->Records();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& record) {
    return record.Text == "ButtonListPage.SaveAndClose failed.";
  })) << "reported as the pages report their errors";
}

}  // namespace
}  // namespace velkaro::test
