/*
 * Covers the two keypad-driven search pages: the first lists grid entities and leads to a removal
 * confirmation, the second lists keys and leads to an assignment. Tests set the server's answers
 * by search text, open a page, wait for its search with Searched and then compare the label spans,
 * the recorded search texts or the navigation stack. The fake scanner and the dialog service are
 * shared instances, so the fixture resets them around the tests. The remaining tests cover the
 * conversion of a tapped row into a confirmation model, the keypad's layout and the page's
 * release.
 */
#include "pages/TemplatedGridListPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/FormattedTextPage.h"
#include "pages/FormattedTextPageB.h"
#include "pages/TemplatedGridListPageB.h"
#include "platform/async/ThreadPool.h"
#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ios/app/ScannerKit.h"
#include "platform/ui/AbsoluteLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/FormattedText.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/TextResourceSet1.h"
#include "tests/pages/SearchFlowFixture.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::core::Value;

// The id has 64 bits so that tests can go beyond the 32-bit range. Number stays 0, so a
// confirmation that reports 7 must have taken it from Number64.
DataRecord14 GridEntity(int64_t id, std::optional<int32_t> number, std::string name,
                        std::string group) {
  return DataRecord14{
      .Number64 = id, .OptionalNumber = number, .Number = 0, .Ref1 = name, .Ref2 = group};
}

ui::Span Bold(std::string text) {
  // Bold marks the part of a text that matched the search; the rest is expected with the default
  // attributes.
  return ui::Span{.Text = std::move(text), .Attributes = ui::FontAttributes::Bold};
}
ui::Span PlainSpan(std::string text) { return ui::Span{.Text = std::move(text)}; }

class TemplatedGridListPageTest : public SearchFlowFixture {
 protected:
  void SetUp() override {
    SearchFlowFixture::SetUp();
    // Scans queued or failures planned by another test would otherwise answer this test's first
    // scan.
    platform::ios::ScannerKit::Shared().Reset();
  }
  void TearDown() override {
    // Both pages go first, so that they no longer exist when the scanner and the dialogs are
    // reset.
    page.reset();
    pageB.reset();
    platform::ios::ScannerKit::Shared().Reset();
    platform::dialogs::DialogService::Instance().Reset();
    SearchFlowFixture::TearDown();
  }

  void Open() {
    page = TemplatedGridListPage::Create(std::make_shared<HelperPropertyViewModel>());
    // Returns before the delayed first search has run; tests that need rows call Searched next.
    ShowOnRoot(page);
  }
  // The spans of each realised row's labels, column by column.
  static std::vector<std::vector<ui::Span>> RowSpans(const ui::ListView& list) {
    std::vector<std::vector<ui::Span>> rows;
    for (const auto& cell : list.RealizedCells()) {
      const auto& view = dynamic_cast<const ui::ViewCell&>(*cell).View();
      // The two pages build their rows differently: a single label is one entry here, a grid gives
      // one entry per column. Two rows of the first page thus become six entries.
      if (const auto* label = dynamic_cast<const ui::Label*>(view.get())) {
        rows.push_back(label->GetFormattedText().Spans);
        continue;
      }
      for (const auto& child : dynamic_cast<const ui::Grid&>(*view).Children()) {
        const auto& spans = dynamic_cast<const ui::Label&>(*child).GetFormattedText().Spans;
        rows.push_back(spans);
      }
    }
    return rows;
  }
  std::shared_ptr<ui::Button> Key(const char* text) const {
    for (const auto& child : page->Keypad->Children()) {
      // Children that are not buttons are skipped. The result is null when no button has the text,
      // so the callers, who dereference it, must ask for a key that exists.
      auto key = std::dynamic_pointer_cast<ui::Button>(child);
      if (key && key->Text() == text) return key;
    }
    return nullptr;
  }
  bool NoteShown() const {
    return harness.FindByText(TextResourceSet1::NoResultsText().value_or("")) != nullptr;
  }

  std::shared_ptr<TemplatedGridListPage> page;
  std::shared_ptr<TemplatedGridListPageB> pageB;
};

TEST_F(TemplatedGridListPageTest, TheUnsearchedListComesASecondAfterTheFirstDisplay) {
  Answer("", {GridEntity(1, 11, "Alpha 0001", "A"), GridEntity(2, 22, "Beta 0002", "B")});
  Open();
  EXPECT_EQ(page->ViewModel->SearchText.Get(), std::optional<std::string>(""));
  EXPECT_FALSE(page->Keypad->IsVisible());
  EXPECT_TRUE(page->ResultList->IsVisible());
  EXPECT_FALSE(NoteShown());
  // The page is already visible here, yet no request has gone out: the first search waits for its
  // delay.
  EXPECT_TRUE(Searches().empty());

  Searched(*page->ViewModel);
  // The text box holds an empty string, but the search goes out with no text at all.
  EXPECT_EQ(Searches(), (std::vector<std::optional<std::string>>{std::nullopt}));
  // The columns come as number, group and name. Nothing was searched for, so each text is one
  // plain span.
  EXPECT_EQ(RowSpans(*page->ResultList),
            (std::vector<std::vector<ui::Span>>{{PlainSpan("11")},
                                                {PlainSpan("A")},
                                                {PlainSpan("Alpha 0001")},
                                                {PlainSpan("22")},
                                                {PlainSpan("B")},
                                                {PlainSpan("Beta 0002")}}));
  EXPECT_FALSE(NoteShown());
}

TEST_F(TemplatedGridListPageTest, TheKeypadOpensWithTheEntryAndTypesOneSearch) {
  Answer("12", {GridEntity(3, 12, "Gamma 0012", "C")});
  Open();
  Searched(*page->ViewModel);
  ASSERT_TRUE(harness.Tap(*page->SearchEntry));
  Settle();
  ASSERT_TRUE(page->Keypad->IsVisible());

  ASSERT_TRUE(harness.Tap(*Key("1")));
  EXPECT_EQ(page->ViewModel->SearchText.Get(), std::optional<std::string>("1"));
  ASSERT_TRUE(harness.Tap(*Key("2")));
  EXPECT_EQ(page->ViewModel->SearchText.Get(), std::optional<std::string>("12"));
  EXPECT_EQ(page->SearchEntry->Text(), "12");
  Searched(*page->ViewModel);
  // The intermediate "1" is missing from the record: the second key came before the delay had
  // passed, so the two keys made one search.
  EXPECT_EQ(Searches(), (std::vector<std::optional<std::string>>{std::nullopt, "12"}));
  // "Gamma 0012" is split into "Gamma 00", the match "12" and the rest after it, which is kept
  // even when empty. No empty span stands before a match at the start, and a column without a
  // match stays whole.
  EXPECT_EQ(RowSpans(*page->ResultList), (std::vector<std::vector<ui::Span>>{
                                             {Bold("12"), PlainSpan("")},
                                             {PlainSpan("C")},
                                             {PlainSpan("Gamma 00"), Bold("12"), PlainSpan("")}}));

  // The delete key is the last of the keypad's keys.
  const auto keys = page->Keypad->Children();
  // One character goes per press, so "12" becomes "1".
  ASSERT_TRUE(harness.Tap(*keys.back()));
  EXPECT_EQ(page->SearchEntry->Text(), "1");
  EXPECT_EQ(page->ViewModel->SearchText.Get(), std::optional<std::string>("1"));
}

TEST_F(TemplatedGridListPageTest, AScanTypesItsCodeWhileTheKeypadStaysHidden) {
  // The ampersand, slash, percent sign, space and accented letter would be altered or cut off in a
  // request if they were not encoded.
  const std::string code = "a&b/5% x\u00e9";
  Open();
  platform::ios::ScannerKit::Shared().EnqueueScan({code});
  ASSERT_TRUE(harness.Tap(*harness.FindByText(TextResourceSet1::ScanButtonText().value_or(""))));
  // The scan finishes asynchronously, so the test waits for the entry's text. Keypad, entry and
  // view model must then agree, as the keypad would otherwise go on typing from an older text.
  RunUntil([&] { return page->SearchEntry->Text() == code; });
  EXPECT_EQ(page->Keypad->Text(), code);
  EXPECT_EQ(page->ViewModel->SearchText.Get(), std::optional<std::string>(code));
  EXPECT_FALSE(page->Keypad->IsVisible());
  Searched(*page->ViewModel);
  EXPECT_EQ(Searches().back(), std::optional<std::string>(code)) << "sent encoded, read back whole";

  // Leaving the scanner without a code changes nothing.
  platform::ios::ScannerKit::Shared().EnqueueUserLeaving();
  ASSERT_TRUE(harness.Tap(*harness.FindByText(TextResourceSet1::ScanButtonText().value_or(""))));
  // The scan hops through the pool before it starts; the test must not end before it has.
  RunUntil([] {
    // Two recorded starts mean that the second scan has really begun. The zero timeout turns the
    // idle check into a poll, so the main loop keeps running between the tries.
    return platform::ios::ScannerKit::Shared().StartOptions().size() == 2 &&
           platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::Zero());
  });
  Settle();
  EXPECT_EQ(page->SearchEntry->Text(), code);
}

TEST_F(TemplatedGridListPageTest, AScannerThatFailsShowsTheErrorAlertAndKeepsTheSearch) {
  Open();
  // Planned before the tap, since it applies to the next start of the scanner.
  platform::ios::ScannerKit::Shared().FailNextStart(
      std::make_exception_ptr(platform::core::Error("no camera")));
  ASSERT_TRUE(harness.Tap(*harness.FindByText(TextResourceSet1::ScanButtonText().value_or(""))));
  RunUntil([] { return ui::PageDialogQueue::Instance().Front() != nullptr; });
  EXPECT_EQ(ErrorLines(), 1u);
  ASSERT_TRUE(harness.DismissDialog());
  Settle();
  EXPECT_EQ(Stack().back(), page);
  EXPECT_TRUE(page->SearchEntry->Text().empty());
}

TEST_F(TemplatedGridListPageTest, TheNoteTakesTheListsPlaceOnlyAfterASearchFoundNothing) {
  Answer("full", {GridEntity(1, 1, "Full 0001", "A")});
  Open();
  // No answer is set for "nothing". It comes both before and after "full", so the note is seen to
  // appear, to go and to appear again.
  const struct {
    const char* Text;
    bool Note;
  } cases[] = {{"nothing", true}, {"full", false}, {"nothing", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    page->Keypad->SetText(c.Text);
    Searched(*page->ViewModel);
    Settle();
    EXPECT_EQ(NoteShown(), c.Note);
    EXPECT_EQ(page->ResultList->IsVisible(), !c.Note);
  }
}

TEST_F(TemplatedGridListPageTest, AFailedSearchHidesTheLoadingDisplayAndShowsNothing) {
  Answer("full", {GridEntity(1, 1, "Full 0001", "A")});
  Fail("down");
  Open();
  // A successful search fills the list first, so there is a row that the failure could wrongly
  // remove.
  page->Keypad->SetText("full");
  Searched(*page->ViewModel);
  auto loading = platform::dialogs::DialogService::Instance().ShowLoading();
  Settle();
  // The loading display must be up at this point; otherwise its absence later would prove nothing
  // about the failed search.
  ASSERT_TRUE(platform::dialogs::DialogService::Instance().Loading().has_value());

  page->Keypad->SetText("down");
  Searched(*page->ViewModel);
  Settle();
  EXPECT_FALSE(platform::dialogs::DialogService::Instance().Loading().has_value());
  EXPECT_EQ(page->ViewModel->Items().Count(), 1u) << "the list stays";
  EXPECT_FALSE(NoteShown());
}

TEST_F(TemplatedGridListPageTest, EachTapOpensItsConfirmationOverTheSearch) {
  // The second id is 4294967296, one more than 32 bits can hold. Cut to 32 bits it would become 0
  // and open a confirmation for the wrong entity.
  Answer("", {GridEntity(7, 70, "Eta 0007", "E"), GridEntity(int64_t{1} << 32, 1, "Wide", "W")});
  Open();
  Searched(*page->ViewModel);
  root->SetIsPresented(true);
  harness.TapRow(*page->ResultList, 1);
  Settle();
  // Two pages are the dashboard and the search, so nothing was pushed.
  EXPECT_EQ(Stack().size(), 2u) << "an id beyond 32 bits opens nothing";

  harness.TapRow(*page->ResultList, 0);
  RunUntil([&] { return Stack().size() == 3u; });
  const auto removal = Top<FormattedTextPage>();
  ASSERT_NE(removal, nullptr);
  EXPECT_EQ(removal->ViewModel->SelectedValue.Get(), std::optional<int32_t>(70));
  // The entity number is the record's id 7, while the displayed number 70 travels as
  // SelectedValue.
  EXPECT_EQ(removal->ViewModel->EntityNumber(), 7);
  EXPECT_EQ(removal->ViewModel->KeyText.Get(), std::optional<std::string>("Eta 0007"));
  EXPECT_FALSE(root->IsPresented());

  // Its way back is a fresh search in place of this one.
  removal->CancelButton->SendClicked();
  // The wait also asks for another page on top, because the old search would give the same stack
  // size.
  RunUntil([&] { return Stack().size() == 2u && Stack().back() != page; });
  EXPECT_NE(Top<TemplatedGridListPage>(), nullptr);
}

// A tap that comes while a confirmation is pushed opens nothing more, so that the confirmation's
// way back takes the search along; once the push has ended, the next tap opens again.
TEST_F(TemplatedGridListPageTest, TapsWhileAConfirmationOpensOpenNothingMore) {
  Answer("", {GridEntity(7, 70, "Eta 0007", "E"), GridEntity(8, 80, "Theta 0008", "T")});
  Open();
  Searched(*page->ViewModel);
  harness.TapRow(*page->ResultList, 0);
  // Follows at once, while the first confirmation is still being pushed; the check for entity 7
  // shows that the first tap won.
  harness.TapRow(*page->ResultList, 1);
  Settle();
  EXPECT_EQ(Stack().size(), 3u) << "one confirmation over the search";
  auto removal = Top<FormattedTextPage>();
  ASSERT_NE(removal, nullptr);
  EXPECT_EQ(removal->ViewModel->EntityNumber(), 7);

  PopTop();
  // The same row that was ignored before now opens, so the block ends with the push and does not
  // outlast it.
  harness.TapRow(*page->ResultList, 1);
  Settle();
  removal = Top<FormattedTextPage>();
  ASSERT_NE(removal, nullptr);
  EXPECT_EQ(removal->ViewModel->EntityNumber(), 8);

  removal->CancelButton->SendClicked();
  RunUntil([&] {
    const auto fresh = Top<TemplatedGridListPage>();
    return fresh && fresh != page;
  });
  EXPECT_EQ(Stack().size(), 2u) << "the fresh search alone over the dashboard";
}

TEST_F(TemplatedGridListPageTest, TheSecondSearchOpensTheAssignmentOfTheTappedKey) {
  Answer("", {KeyedIntRecordD{.Key = "Tag 7", .Number = 7}});
  auto viewModel = std::make_shared<HelperPropertyViewModelB>();
  // Set by hand to what the list page would pass on: the order number 21 and the entity number 2.
  viewModel->SelectedValue.Set(21);
  viewModel->SelectedNumber = 2;
  pageB = TemplatedGridListPageB::Create(viewModel);
  ShowOnRoot(pageB);
  Searched(*viewModel);
  harness.TapRow(*pageB->ResultList, 0);
  RunUntil([&] { return Stack().size() == 3u; });
  const auto assignment = Top<FormattedTextPageB>();
  ASSERT_NE(assignment, nullptr);
  EXPECT_EQ(assignment->ViewModel->SelectedValue.Get(), std::optional<int32_t>(21));
  // Still the 2 from the view model; the tapped record supplies just the key text, and its own 7
  // is not used.
  EXPECT_EQ(assignment->ViewModel->EntityNumber(), 2);
  EXPECT_EQ(assignment->ViewModel->KeyText.Get(), std::optional<std::string>("Tag 7"));
}

TEST_F(TemplatedGridListPageTest, ATappedResultConfirmsItsNumberIdAndNameWithinThirtyTwoBits) {
  const auto model =
      TemplatedGridListPage::ConfirmationModelFor(Value(std::make_shared<const DataRecord14>(
          GridEntity(2147483647, std::nullopt, "Delta 0004", "D"))));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->SelectedValue.Get(), std::nullopt);
  EXPECT_EQ(model->EntityNumber(), 2147483647);
  EXPECT_EQ(model->KeyText.Get(), std::optional<std::string>("Delta 0004"));

  // Far above the range, one above its top and one below its bottom.
  for (const int64_t id : {int64_t{1} << 32, int64_t{2147483648}, -int64_t{2147483649}}) {
    SCOPED_TRACE(id);
    // Cleared in each round, so the check below means one log record per refused id and not a
    // running total.
    logs->Clear();
    EXPECT_EQ(TemplatedGridListPage::ConfirmationModelFor(
                  Value(std::make_shared<const DataRecord14>(GridEntity(id, 1, "Wide", "W")))),
              nullptr);
    EXPECT_EQ(logs->Records().size(), 1u);
  }
  // A value that holds no record at all gives null as well.
  EXPECT_EQ(TemplatedGridListPage::ConfirmationModelFor(Value(std::string("row"))), nullptr);
}

TEST_F(TemplatedGridListPageTest, TheSecondSearchConfirmsTheChosenEntryWithTheTappedKey) {
  auto viewModel = std::make_shared<HelperPropertyViewModelB>();
  viewModel->SelectedValue.Set(21);
  viewModel->SelectedNumber = 2;
  pageB = TemplatedGridListPageB::Create(viewModel);
  // Called on the page object, unlike the static function of the first page, because the chosen
  // entry is kept in this page's view model.
  const auto model = pageB->ConfirmationModelFor(
      Value(std::make_shared<const KeyedIntRecordD>(KeyedIntRecordD{.Key = "K-7", .Number = 9})));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->SelectedValue.Get(), std::optional<int32_t>(21));
  EXPECT_EQ(model->EntityNumber(), 2);
  EXPECT_EQ(model->KeyText.Get(), std::optional<std::string>("K-7"));
  // A row of the other page's record type is refused, so the two kinds cannot be mixed up.
  EXPECT_EQ(pageB->ConfirmationModelFor(Value(std::make_shared<const DataRecord14>())), nullptr);
}

TEST_F(TemplatedGridListPageTest, TapsBesideARootPageOpenNothing) {
  Answer("", {GridEntity(1, 11, "Alpha 0001", "A")});
  page = TemplatedGridListPage::Create(std::make_shared<HelperPropertyViewModel>());
  // The page is the main page itself, without navigation around it, so the tap has no stack to
  // push onto and must pass without an error.
  Show(page);
  Searched(*page->ViewModel);
  harness.TapRow(*page->ResultList, 0);
  Settle();
  EXPECT_EQ(application.MainPage(), page);
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(TemplatedGridListPageTest, TheSecondSearchHeadsItsKeysWithTheChosenNumber) {
  const std::vector<KeyedIntRecordD> keys = {{.Key = "Tag 7", .Number = 7}, {.Key = "Tag 8"}};
  Answer("tag", keys);
  auto viewModel = std::make_shared<HelperPropertyViewModelB>();
  viewModel->SelectedValue.Set(4711);
  pageB = TemplatedGridListPageB::Create(viewModel);
  ShowOnRoot(pageB);
  pageB->Keypad->SetText("tag");
  Searched(*viewModel);
  // The search "tag" finds "Tag" regardless of case, and the bold span keeps the spelling of the
  // key. These rows have one label each, hence one entry per key.
  EXPECT_EQ(RowSpans(*pageB->ResultList),
            (std::vector<std::vector<ui::Span>>{{Bold("Tag"), PlainSpan(" 7")},
                                                {Bold("Tag"), PlainSpan(" 8")}}));
  const auto image = Screenshot();
  EXPECT_TRUE(ShowsText(image, "4711"));
  EXPECT_TRUE(ShowsText(image, TextResourceSet1::ResultHeaderCaptionTextB().value_or("")));
  EXPECT_TRUE(RowsStacked(image, *pageB->ResultList));
}

TEST_F(TemplatedGridListPageTest, TheSecondSearchPlacesItsKeypadByOrientation) {
  pageB = TemplatedGridListPageB::Create(std::make_shared<HelperPropertyViewModelB>());
  ShowOnRoot(pageB);
  // Shown by hand, since the layout is under test here and not the way the keypad opens.
  pageB->Keypad->SetIsVisible(true);
  // The navigation bar above the page takes the rest of the window's height.
  const double bar = Window.Height - ui::Harness::WindowBounds(*pageB).Height;
  const struct {
    double Width;
    double Height;
    ui::Rect Content;
    ui::Rect Keypad;
  } cases[] = {
      {844, 390, {0, 0, 0.5, 1}, {1, 0, 0.5, 1}},
      {500, 500, {0, 0, 1, 1}, {0, 1, 1, 0.5}},
      {390, 800, {0, 0, 1, 1}, {0, 1, 1, 0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    harness.LayOut(c.Width, c.Height + bar);
    Settle();
    ASSERT_EQ(ui::Harness::WindowBounds(*pageB).Height, c.Height);
    EXPECT_EQ(ui::AbsoluteLayout::GetLayoutBounds(*pageB->ContentStack), c.Content);
    EXPECT_EQ(ui::AbsoluteLayout::GetLayoutBounds(*pageB->Keypad), c.Keypad);
    EXPECT_EQ(ui::AbsoluteLayout::GetLayoutFlags(*pageB->Keypad), ui::AbsoluteLayoutFlags::All);
  }
  // Measured after the last case, 390 by 800, where the keypad should take about 400 of the
  // content's 800.
  const ui::Rect keypad = ui::Harness::WindowBounds(*pageB->Keypad);
  const ui::Rect content = ui::Harness::WindowBounds(*pageB->ContentStack);
  EXPECT_NEAR(keypad.Height * 2, content.Height, 1) << "the keypad covers the lower half";
  EXPECT_NEAR(keypad.Bottom(), content.Bottom(), 1);

  // The same size again is left alone.
  ui::AbsoluteLayout::SetLayoutBounds(*pageB->Keypad, ui::Rect{0, 0, 1, 1});
  harness.LayOut(390, 800 + bar);
  Settle();
  EXPECT_EQ(ui::AbsoluteLayout::GetLayoutBounds(*pageB->Keypad), (ui::Rect{0, 0, 1, 1}));
}

TEST_F(TemplatedGridListPageTest, RowsAndCaptionsAreDrawnAndTheRowsDoNotKeepThePage) {
  Answer("", {GridEntity(1, 11, "Alpha 0001", "A"), GridEntity(2, 22, "Beta 0002", "B")});
  Open();
  Searched(*page->ViewModel);
  ASSERT_TRUE(harness.Tap(*page->SearchEntry));
  Settle();
  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->ResultList));
  EXPECT_TRUE(ShowsText(image, TextResourceSet1::ResultMainColumnText().value_or("")));
  EXPECT_TRUE(HasInk(image, *page->Keypad));
  // The list starts above the keypad, so rows stay in view while typing.
  EXPECT_LT(ui::Harness::WindowBounds(*page->ResultList).Y,
            ui::Harness::WindowBounds(*page->Keypad).Y);

  // The fixture's pointer, the root and the main page are the strong references the test can give
  // up. If the page is still alive after that, something of its own, such as a row's handler, is
  // holding it.
  const std::weak_ptr<TemplatedGridListPage> weak = page;
  page.reset();
  root.reset();
  application.SetMainPage(nullptr);
  // Pending work may still hold the page for a moment, so it gets to finish before the check.
  Settle();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace velkaro::test
