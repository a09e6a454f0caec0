/*
 * Checks the page that lists the stored subjects and opens a subject's page on a tap. The set-up
 * fills the database, registers a fake page maker that notes the subjects it is asked for, and
 * sends debug output into a list. A tap's work finishes later, so tests run the event loop with
 * Settle or RunUntil before they look at the notes, the navigation stack or the dialog queue.
 */
#include "pages/CellListPageB.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Error.h"
#include "platform/locator/DebugOutput.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageDialog.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/TextResourceSet2.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "viewmodels/IconNames.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::locator::DebugOutput;

// The stored subjects page, shown as the root page's detail would show it.
class CellListPageBTest : public PageFixture {
 protected:
  // The stored numbers differ from the list order, which is the mapped key, 9, 10, zeta. Rows 0 to
  // 3 are therefore subjects 2, 4, 3 and 1, and the tests below tap by row but check by number.
  void SetUp() override {
    PageFixture::SetUp();
    testing::TemporaryLocalDatabase::EnsureOpen();
    auto& database = LocalDatabase::Connection();
    database.DeleteAll<TextMappedRecord>();
    database.InsertOrReplace(TextMappedRecord{.Number64 = 1, .Key = "zeta"});
    database.InsertOrReplace(TextMappedRecord{.Number64 = 2, .Key = "UNASSIGNED"});
    database.InsertOrReplace(TextMappedRecord{.Number64 = 3, .Key = "10"});
    database.InsertOrReplace(TextMappedRecord{.Number64 = 4, .Key = "9"});
    // The fake is registered before the page is made and shown, and the fixture keeps its own
    // pointer to it so that tests can read what was asked for.
    platform::locator::Locator::Current().RegisterConstant<IAppPages>(pages);
    DebugOutput::SetWriter([this](std::string_view line) { debugLines.emplace_back(line); });
    page = CellListPageB::Create();
    Show(page);
  }
  void TearDown() override {
    // The writer holds this and is set statically, so it must be taken away before the fixture is
    // destroyed.
    DebugOutput::SetWriter(nullptr);
    page.reset();
    PageFixture::TearDown();
  }

  // The text of the row's label.
  std::string RowText(std::size_t index) const {
    const auto& cell = dynamic_cast<const ui::ViewCell&>(*page->RecordList->CellForItem(index));
    // The label is the first child of the row's grid; a row of another build makes a reference
    // cast throw.
    return dynamic_cast<ui::Label&>(*dynamic_cast<ui::Grid&>(*cell.View()).Children().at(0)).Text();
  }

  const std::shared_ptr<testing::FakeAppPages> pages = std::make_shared<testing::FakeAppPages>();
  std::vector<std::string> debugLines;
  std::shared_ptr<CellListPageB> page;
};

TEST_F(CellListPageBTest, ShowsEachStoredSubjectByItsTextInSubjectOrder) {
  EXPECT_EQ(harness.FindByName("RecordList"), page->RecordList);
  EXPECT_EQ(page->Title(), TextResourceSet3::TableListCaption().value_or(""));
  EXPECT_EQ(page->IconImageSource().File, IconNames::Default);
  const auto& subjects = page->ViewModel->Items();
  ASSERT_EQ(subjects.Count(), 4u);
  // The key "UNASSIGNED" is not shown itself: the row carries the resource text it maps to.
  const std::string mapped = TextResourceSet2::MappedTextA().value_or("");
  EXPECT_EQ(RowText(0), mapped) << "mapped keys come first, by their text";
  // As texts, "10" would come before "9", so this order shows that numeric keys are compared by
  // value, with names after them.
  EXPECT_EQ((std::vector<std::string>{RowText(1), RowText(2), RowText(3)}),
            (std::vector<std::string>{"9", "10", "zeta"}));

  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->RecordList));
  for (const std::string& text : {mapped, std::string("9"), std::string("zeta")}) {
    EXPECT_TRUE(ShowsText(image, text)) << text;
  }
}

TEST_F(CellListPageBTest, ATappedSubjectOpensItsPageAndStaysUnselected) {
  // Row 2 is subject 3, whose key is "10"; hence the number and the debug text expected below.
  harness.TapRow(*page->RecordList, 2);
  RunUntil([this] { return !pages->SubjectPages.empty(); });
  ASSERT_EQ(pages->SubjectPages.size(), 1u);
  EXPECT_EQ(pages->SubjectPages[0]->Number64, 3);
  // The tap must not leave a selection behind, although the subject's page was opened.
  EXPECT_TRUE(page->RecordList->SelectedItem().IsAbsent());
  EXPECT_NE(std::dynamic_pointer_cast<testing::SubjectPage>(
                pages->Detail().GetNavigation().NavigationStack().back()),
            nullptr);
  ASSERT_EQ(debugLines.size(), 1u);
  EXPECT_NE(debugLines[0].find("10"), std::string::npos) << debugLines[0];
}

// A tap while a subject's page is pushed opens nothing more; once the push has ended, the next
// tap opens again.
TEST_F(CellListPageBTest, ATapWhileASubjectOpensOpensNothingMore) {
  harness.TapRow(*page->RecordList, 2);
  // No event loop run lies between the two taps, so this one arrives while the first push is still
  // under way. Row 1 is subject 4, and its absence from the notes shows that the tap was dropped,
  // not queued.
  harness.TapRow(*page->RecordList, 1);
  Settle();
  ASSERT_EQ(pages->SubjectPages.size(), 1u);
  EXPECT_EQ(pages->SubjectPages[0]->Number64, 3);
  // The same row as the dropped tap, now after Settle has let the push end, so it opens subject 4.
  harness.TapRow(*page->RecordList, 1);
  Settle();
  ASSERT_EQ(pages->SubjectPages.size(), 2u);
  EXPECT_EQ(pages->SubjectPages[1]->Number64, 4);
}

TEST_F(CellListPageBTest, ASubjectThatDoesNotOpenShowsTheErrorAlertAndThePageStays) {
  // Set before the tap, so the fake fails when the page asks it for the subject's page.
  pages->PageFailure =
      std::make_exception_ptr(platform::core::InvalidOperationError("The page cannot be made."));
  harness.TapRow(*page->RecordList, 2);
  RunUntil([] { return ui::PageDialogQueue::Instance().Front() != nullptr; });
  EXPECT_EQ(ui::PageDialogQueue::Instance().Front()->Title(),
            TextResourceSet3::ErrorTitleText().value_or(""));
  // The failure is logged once as well as shown to the user.
  EXPECT_EQ(ErrorLines(), 1u);
  ASSERT_TRUE(harness.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
  Settle();
  // The alert is closed by now, so the list page must again be the last page shown.
  EXPECT_EQ(harness.ShownPages().back(), page);
}

TEST_F(CellListPageBTest, ARowThatHoldsNoSubjectOpensNothing) {
  // Replaces the rows with a plain text, an item that is not a subject record.
  page->RecordList->SetItems({platform::core::Value(std::string("plain"))});
  Settle();
  harness.TapRow(*page->RecordList, 0);
  // Lets the tap's work run first; without it the checks for nothing opened could pass too early.
  Settle();
  EXPECT_TRUE(pages->SubjectPages.empty());
  EXPECT_TRUE(debugLines.empty());
  EXPECT_TRUE(page->RecordList->SelectedItem().IsAbsent());
}

}  // namespace
}  // namespace velkaro::test
