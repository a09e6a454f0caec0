/*
 * Checks how a list view turns items into cells and how rows are sized, scrolled, tapped and
 * refreshed, with one closing test for a table view. The tests hand a list its items, from a plain
 * sequence or an observable list, and then read the realized cells back, mostly through a label
 * bound to the item's "Name". Retained lists have a cell for each row, while recycling lists have
 * cells for the rows near the window and bind them anew on scrolling. Cells exist as soon as items
 * and template are set, but row bounds and heights are checked after Arrange.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/rx/ObservableList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScreenReach.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "tests/platform/ui/FakeCommand.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace platform::ui {
namespace {

using testing::FakeCommand;
using testing::FakeViewModel;

// The key must stay "Name", the path that NameTemplate binds, or the labels have nothing to show.
std::shared_ptr<FakeViewModel> Row(const std::string& name) {
  return FakeViewModel::Make({{"Name", name}});
}

// One label bound to the item's name.
DataTemplate NameTemplate() {
  return DataTemplate([] {
    // Label and cell are made inside the factory, so each run of it gives a new pair and no two
    // cells share a label.
    auto label = std::make_shared<Label>();
    label->SetBinding(Label::TextProperty, Binding{"Name"});
    auto cell = std::make_shared<ViewCell>();
    cell->SetView(label);
    return cell;
  });
}

// Both casts are unchecked, so this is for cells built as a ViewCell around a Label, as
// NameTemplate does. A list without a template makes TextCells, for which these casts would be
// undefined behaviour.
std::string CellText(const std::shared_ptr<Cell>& cell) {
  return std::static_pointer_cast<Label>(std::static_pointer_cast<ViewCell>(cell)->View())->Text();
}

// Reads the realized cells in the list's order. For a recycling list that is not the whole item
// sequence, and position 0 is the first visible row rather than item 0.
std::vector<std::string> CellTexts(const ListView& list) {
  std::vector<std::string> texts;
  for (const auto& cell : list.RealizedCells()) texts.push_back(CellText(cell));
  return texts;
}

// Rows "0" to "19", 48 high, under a header 30 high.
std::shared_ptr<ListView> TwentyRowsUnderAHeader() {
  // With the default caching strategy. The whole content is 30 + 20 * 48 = 990 high, more than the
  // windows of 480 and 200 that the tests give it, so there is something to scroll.
  auto list = std::make_shared<ListView>();
  list->SetRowHeight(48);
  list->SetItemTemplate(NameTemplate());
  std::vector<core::Value> items;
  for (int i = 0; i < 20; ++i) items.push_back(Row(std::to_string(i)));
  list->SetItems(items);
  auto header = std::make_shared<Label>();
  header->SetHeightRequest(30);
  list->SetHeader(header);
  return list;
}

class ListViewTest : public ::testing::Test {
 protected:
  // The main loop is one instance shared by the whole process, so work still queued by a test is
  // run here instead of leaking into the next one.
  void TearDown() override { async::MainLoop::Instance().RunUntilIdle(); }
};

// A row type no test registers: the list registers it.
class OwnRow final : public FakeViewModel {
 public:
  explicit OwnRow(std::string name) : FakeViewModel({{"Name", std::move(name)}}) {}
};

TEST_F(ListViewTest, ItemClassesAreRegisteredThroughTheList) {
  // The element type is OwnRow itself, not its base, so the list meets the derived type when it
  // takes the source.
  auto rows = std::make_shared<rx::ObservableList<std::shared_ptr<OwnRow>>>();
  rows->Add(std::make_shared<OwnRow>("listed"));
  auto list = std::make_shared<ListView>();
  list->SetItemTemplate(NameTemplate());
  list->SetItemsSource(rows);
  EXPECT_EQ(CellTexts(*list), std::vector<std::string>{"listed"});

  // The second route: a class local to the test, in a plain vector that BoxItems turns into
  // values. It is told apart from the first by its text "plain", which also shows that SetItems
  // replaced the observable source.
  class PlainRow final : public FakeViewModel {
   public:
    PlainRow() : FakeViewModel({{"Name", "plain"}}) {}
  };
  list->SetItems(BoxItems(std::vector<std::shared_ptr<PlainRow>>{std::make_shared<PlainRow>()}));
  EXPECT_EQ(CellTexts(*list), std::vector<std::string>{"plain"});
}

TEST_F(ListViewTest, FollowsEveryChangeOfAnObservableList) {
  auto rows = std::make_shared<rx::ObservableList<std::shared_ptr<FakeViewModel>>>();
  rows->Add(Row("a"));
  auto list = std::make_shared<ListView>();
  list->SetItemTemplate(NameTemplate());
  list->SetItemsSource(rows);
  // Copies the pointer to the cell of "a". Holding it also keeps the cell alive, so a new cell
  // cannot turn up at the same address and pass the comparison below by chance.
  const auto first = list->RealizedCells().front();

  // The steps build on one another: each starts from the rows its predecessor left, so their order
  // matters and Expected is the whole list after the change, not the difference.
  struct Step {
    const char* Name;
    std::function<void()> Change;
    std::vector<std::string> Expected;
  };
  const std::vector<Step> steps = {
      {"add", [&] { rows->Add(Row("c")); }, {"a", "c"}},
      {"insert", [&] { rows->Insert(1, Row("b")); }, {"a", "b", "c"}},
      {"add several",
       [&] {
         rows->AddRange({Row("d"), Row("e")});
       },
       {"a", "b", "c", "d", "e"}},
      {"remove", [&] { rows->RemoveAt(3); }, {"a", "b", "c", "e"}},
      {"reset",
       [&] {
         rows->Reset({Row("x"), Row("y")});
       },
       {"x", "y"}},
      {"clear", [&] { rows->Clear(); }, {}},
  };
  for (const Step& step : steps) {
    step.Change();
    EXPECT_EQ(CellTexts(*list), step.Expected) << step.Name;
    // Checked here because this is the last step at which "a" is still a row. The insert at 1 and
    // the removal at 3, which takes "d" out of a, b, c, d, e, both leave it in place at 0, so its
    // cell must have survived them.
    if (std::string(step.Name) == "remove") {
      EXPECT_EQ(list->RealizedCells().front(), first);  // retained cells are kept
    }
  }
  // Added while the list still follows the rows, which the clear step left empty. An absent source
  // then takes all cells away, but the observable list keeps its row, and attaching it again has
  // to show what it holds now.
  rows->Add(Row("after"));
  list->SetItemsSource(core::Value());
  EXPECT_TRUE(list->RealizedCells().empty());
  list->SetItemsSource(rows);
  EXPECT_EQ(CellTexts(*list), (std::vector<std::string>{"after"}));
}

TEST_F(ListViewTest, PlainSequenceIsReadOnceAndCellsInheritTheirItem) {
  std::vector<core::Value> items = {Row("one"), Row("two")};
  auto list = std::make_shared<ListView>();
  list->SetItemTemplate(NameTemplate());
  list->SetItems(items);
  EXPECT_EQ(CellTexts(*list), (std::vector<std::string>{"one", "two"}));
  // Changes the view model that both this vector and the list's values point to. The sequence is
  // not set again, so the new name can reach the label through its binding alone.
  std::static_pointer_cast<FakeViewModel>(items[0].As<std::shared_ptr<FakeViewModel>>())
      ->Set("Name", "renamed");
  EXPECT_EQ(CellText(list->RealizedCells()[0]), "renamed");  // bindings follow the item itself
  // The second cell's context is its own item, not the list's context.
  EXPECT_EQ(list->RealizedCells()[1]->BindingContext(), items[1]);

  auto plain = std::make_shared<ListView>();
  // No template is set, so the list makes TextCells, on which the cast below relies.
  plain->SetItems({core::Value("first"), core::Value("second")});
  auto text = std::static_pointer_cast<TextCell>(plain->RealizedCells()[1]);
  EXPECT_EQ(text->Text(), "second");  // without a template an item shows its text
}

TEST_F(ListViewTest, ANewCellIsBoundToItsItemBeforeItJoinsTheList) {
  // What each cell's label showed, in order; a cell bound to the list's context first would try
  // to show that, and a typed binding would fail on it.
  auto shown = std::make_shared<std::vector<std::string>>();
  auto connections = std::make_shared<std::vector<core::Connection>>();
  auto list = std::make_shared<ListView>();
  list->SetItemTemplate(DataTemplate([shown, connections] {
    auto label = std::make_shared<Label>();
    label->SetBinding(Label::TextProperty, Binding{"Name"});
    // The connections go into a vector that outlives the factory call, so the subscriptions are
    // still held when the cell is bound later. The handler takes the label as a raw pointer: the
    // label's own event holds the handler, and a shared pointer in it would keep the label alive
    // in a cycle.
    connections->push_back(label->PropertyChanged().Subscribe(
        [shown, raw = label.get()](const PropertyChangedArgs& args) {
          // Other properties of the label report through the same event, so only changes of the
          // text are noted.
          if (args.PropertyName == Label::TextProperty.Name()) shown->push_back(raw->Text());
        }));
    auto cell = std::make_shared<ViewCell>();
    cell->SetView(label);
    return cell;
  }));
  // Set before the items, so that a context is already there to inherit when the cells are made. A
  // cell that joined first and got its item second would put "the page's view model" into the log
  // as an extra entry.
  list->SetBindingContext(Row("the page's view model"));
  list->SetItems({Row("one"), Row("two")});
  // Exactly one text per cell: a detour through another context, or a second binding to the same
  // item that changed the text, would lengthen the log.
  EXPECT_EQ(*shown, (std::vector<std::string>{"one", "two"}));
}

TEST_F(ListViewTest, RecyclingReusesCellsForTheVisibleRowsAndOneMore) {
  auto rows = std::make_shared<rx::ObservableList<std::shared_ptr<FakeViewModel>>>();
  for (int i = 0; i < 100; ++i) rows->Add(Row("row " + std::to_string(i)));
  auto list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
  list->SetRowHeight(48);
  list->SetItemTemplate(NameTemplate());
  list->SetItemsSource(rows);
  // The window's height decides how many cells a recycling list needs, so the list is arranged
  // before they are counted.
  list->Arrange(Rect{0, 0, 320, 480});

  ASSERT_EQ(list->RealizedCells().size(), 11u);  // ten rows of 48 fit in 480, and one more
  const auto cell = list->RealizedCells()[0];
  EXPECT_EQ(CellText(cell), "row 0");
  // Row 50 becomes the first visible one, and the pool stays at 11 cells: the cell that showed row
  // 0 is bound to row 50, which leaves item 0 without a cell.
  list->ScrollTo(50);
  EXPECT_EQ(list->RealizedCells().size(), 11u);
  EXPECT_EQ(list->RealizedCells()[0], cell);  // the same cell, now for another item
  EXPECT_EQ(CellText(cell), "row 50");
  EXPECT_EQ(list->CellForItem(50), cell);
  EXPECT_EQ(list->CellForItem(0), nullptr);
  // Row bounds are given within the window, after scrolling. Unscrolled, row 50 would lie at 50 *
  // 48 = 2400.
  EXPECT_EQ(cell->RowBounds(), (Rect{0, 0, 320, 48}));

  // The rows behind the removed one move up, so index 50 now means "row 51" and the cell on top is
  // bound to it without another scroll.
  rows->RemoveAt(50);
  EXPECT_EQ(CellText(cell), "row 51");
  list->ScrollTo(1000);  // no further than the last ten rows filling the view
  // 99 rows are left and 480 / 48 = 10 fill the window, so the furthest first row is 99 - 10 = 89.
  // The last index is 98, which holds "row 99" since the removal shifted it.
  EXPECT_EQ(list->FirstVisibleIndex(), 89u);
  EXPECT_EQ(CellText(list->RealizedCells().back()), "row 99");
}

TEST_F(ListViewTest, InsideAScrollViewEveryRowIsLaidOut) {
  auto list = TwentyRowsUnderAHeader();
  auto scroll = std::make_shared<ScrollView>();
  scroll->SetContent(list);
  scroll->Arrange(Rect{0, 0, 320, 480});
  // The list grows to its full 990 instead of stopping at the scroll view's 480, so the last row
  // has bounds too, at 30 + 19 * 48 = 942.
  EXPECT_DOUBLE_EQ(list->Height(), 30 + 20 * 48);
  EXPECT_EQ(list->RealizedCells().back()->RowBounds(), (Rect{0, 30 + 19 * 48, 320, 48}));
}

TEST_F(ListViewTest, ARetainedListScrollsItsRowsUnderItsHeader) {
  auto list = TwentyRowsUnderAHeader();
  list->Arrange(Rect{0, 0, 320, 200});
  const Size window{320, 200};

  list->ScrollTo(5);
  // Here the position in the cells equals the item's index, since a retained list has a cell for
  // all twenty rows, shown or not.
  const auto& cells = list->RealizedCells();
  EXPECT_EQ(list->FirstVisibleIndex(), 5u);
  EXPECT_EQ(list->RowArea(), (Rect{0, 30, 320, 170}));
  // Unscrolled, row 5 would start at 30 + 5 * 48 = 270. Scrolling moves it up by 240 to the lower
  // edge of the header, which itself stays where it is. Row 4 then spans -18 to 30 and is hidden
  // altogether.
  EXPECT_EQ(cells[5]->RowBounds(), (Rect{0, 30, 320, 48}));
  EXPECT_EQ(list->ItemOf(*cells[5]), 5u);
  // The row above, under the header, is not shown.
  EXPECT_EQ(ScreenReach::ShownPart(*cells[4], window), std::nullopt);
  EXPECT_EQ(ScreenReach::ShownPart(*cells[5], window), (Rect{0, 30, 320, 48}));
  // No further than the last rows that fit in the row area whole.
  list->ScrollTo(100);
  // The row area is 200 - 30 = 170 high and holds three whole rows of 48, so the furthest first
  // row is 20 - 3 = 17. The last row then ends at 30 + 144 = 174, which leaves 26 free at the
  // bottom.
  EXPECT_EQ(list->FirstVisibleIndex(), 17u);
  EXPECT_EQ(cells.back()->RowBounds().Bottom(), 30 + 3 * 48);
}

// A recycling list of uneven rows, each as high as its item's Height.
std::shared_ptr<ListView> UnevenRecycledList() {
  auto list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
  list->SetHasUnevenRows(true);
  list->SetItemTemplate(DataTemplate([] {
    auto cell = std::make_shared<ViewCell>();
    auto box = std::make_shared<Label>();
    // The row's height comes from the item through this binding, so a cell has to be bound to an
    // item before it can be measured for it.
    box->SetBinding(VisualElement::HeightRequestProperty, Binding{"Height"});
    cell->SetView(box);
    return cell;
  }));
  // Callers make their rows with make_shared and wrap them in core::Value themselves, so the type
  // is registered here, before a binding looks up "Height" on it.
  RegisterNamedType<FakeViewModel>();
  return list;
}

TEST_F(ListViewTest, UnevenRowsAreMeasuredPerItem) {
  auto list = UnevenRecycledList();
  std::vector<core::Value> items;
  for (double height : {20.0, 60.0, 35.0}) {
    items.push_back(std::make_shared<FakeViewModel>(
        std::initializer_list<std::pair<const std::string, core::Value>>{{"Height", height}}));
  }
  list->SetItems(items);
  list->Arrange(Rect{0, 0, 320, 480});
  // The heights add up to 115, well inside the 480 of the window, so all three rows are measured
  // and none is estimated.
  EXPECT_EQ(list->RowHeights(), (std::vector<double>{20, 60, 35}));
}

TEST_F(ListViewTest, RecycledRowsAreMeasuredOncePerItemAndWidth) {
  auto list = UnevenRecycledList();
  const auto row = [](double height) {
    return std::make_shared<FakeViewModel>(
        std::initializer_list<std::pair<const std::string, core::Value>>{{"Height", height}});
  };
  const auto first = row(20);
  const auto second = row(30);
  list->SetItems({core::Value(first), core::Value(second)});
  list->Arrange(Rect{0, 0, 320, 480});

  // The same items at the same width keep their heights, also through a reset.
  first->SetValue("Height", core::Value(50.0));
  second->SetValue("Height", core::Value(60.0));
  list->SetItems({core::Value(first), core::Value(second)});
  list->Arrange(Rect{0, 0, 320, 480});
  EXPECT_EQ(list->RowHeights(), (std::vector<double>{20, 30}));

  // Another item in a row is measured; another width measures every row.
  list->SetItems({core::Value(first), core::Value(row(40))});
  list->Arrange(Rect{0, 0, 320, 480});
  // The first item still counts as 20, although its Height has been 50 for a while. The second row
  // holds a new item with nothing kept for it, so it gets its own 40.
  EXPECT_EQ(list->RowHeights(), (std::vector<double>{20, 40}));
  list->Arrange(Rect{0, 0, 300, 480});
  // Nothing was measured at a width of 300, so the first row finally takes up the 50 set earlier.
  EXPECT_EQ(list->RowHeights(), (std::vector<double>{50, 40}));
}

TEST_F(ListViewTest, RecycledRowsFarFromTheWindowCountAsTheMeanUntilScrolledTo) {
  auto list = UnevenRecycledList();
  // Rows of 20 and 40 by turns, and one of 100 in the middle; four rows fill the window.
  std::vector<core::Value> items;
  for (int i = 0; i < 100; ++i) {
    const double height = i == 50 ? 100.0 : (i % 2 == 0 ? 20.0 : 40.0);
    items.push_back(std::make_shared<FakeViewModel>(
        std::initializer_list<std::pair<const std::string, core::Value>>{{"Height", height}}));
  }
  list->SetItems(items);
  // Rows 0 to 3 take 20 + 40 + 20 + 40 = 120, which covers the window of 100.
  list->Arrange(Rect{0, 0, 320, 100});
  const auto& heights = list->RowHeights();
  ASSERT_EQ(heights.size(), 100u);
  EXPECT_EQ(heights[0], 20);
  EXPECT_EQ(heights[1], 40);
  // The last row has its real 40 and not the mean of 30, so the end of the list is measured as
  // well as its start.
  EXPECT_EQ(heights[99], 40);
  // Row 50 really is 100 high, but it is far from the window and counts as 30, the mean of 20 and
  // 40.
  EXPECT_EQ(heights[50], 30);

  list->ScrollTo(50);
  // Scrolling there replaces the estimate by the measured 100. The target must still end up first,
  // although the heights that its offset was worked out from have changed.
  EXPECT_EQ(list->RowHeights()[50], 100);
  EXPECT_EQ(list->FirstVisibleIndex(), 50u);
  EXPECT_EQ(list->RealizedCells().front()->BindingContext(), items[50]);
}

TEST_F(ListViewTest, TapsSelectionAndRefresh) {
  auto list = std::make_shared<ListView>();
  list->SetItems({core::Value("a"), core::Value("b")});
  std::vector<std::string> events;
  // Both handlers write to one log, so the order between selection and tap is checked along with
  // the events themselves.
  list->ItemSelected().Add([&](const ItemSelectedArgs& args) {
    events.push_back("selected " + (args.SelectedItem.IsAbsent() ? std::string("none")
                                                                 : args.SelectedItem.ToString()));
  });
  list->ItemTapped().Add(
      [&](const ItemTappedArgs& args) { events.push_back("tapped " + args.Item.ToString()); });

  list->TapItem(0);
  // A tap on the row already selected raises the tap alone, as the selection does not change.
  list->TapItem(0);
  // An absent value clears the selection, which is reported as an event with an absent item.
  list->SetSelectedItem(core::Value());
  // Without selection a tap is still reported, but nothing is selected first.
  list->SetSelectionMode(ListViewSelectionMode::None);
  list->TapItem(1);
  EXPECT_EQ(events, (std::vector<std::string>{"selected a", "tapped a", "tapped a", "selected none",
                                              "tapped b"}));

  auto command = std::make_shared<FakeCommand>();
  auto vm = std::make_shared<FakeViewModel>(
      std::initializer_list<std::pair<const std::string, core::Value>>{{"IsBusy", false}});
  RegisterNamedType<FakeViewModel>();
  list->SetBindingContext(vm);
  // The binding has to work both ways: the list writes true to IsBusy when a refresh starts, and
  // the view model ends the refresh by setting it to false.
  list->SetBinding(ListView::IsRefreshingProperty, Binding{"IsBusy"});
  list->SetRefreshCommand(command);
  EXPECT_FALSE(list->Pull());  // pull to refresh is off
  list->SetIsPullToRefreshEnabled(true);
  // Pull tells whether it started a refresh. The call before it was turned down and must not have
  // run the command, or the count below would be 2.
  EXPECT_TRUE(list->Pull());
  EXPECT_FALSE(list->Pull());  // already refreshing
  EXPECT_EQ(vm->Get("IsBusy"), core::Value(true));
  EXPECT_EQ(command->executions.size(), 1u);
  vm->Set("IsBusy", false);
  EXPECT_FALSE(list->IsRefreshing());
  // Starting from code sets IsRefreshing, and through it IsBusy, but does not run the command: the
  // count is still 1 at the end.
  list->BeginRefresh();
  EXPECT_EQ(vm->Get("IsBusy"), core::Value(true));
  list->EndRefresh();
  EXPECT_EQ(command->executions.size(), 1u);
}

TEST_F(ListViewTest, TableSectionsHoldCellsThatInheritTheContext) {
  auto vm = std::make_shared<FakeViewModel>(
      std::initializer_list<std::pair<const std::string, core::Value>>{{"Version", "1.2"},
                                                                       {"Push", true}});
  RegisterNamedType<FakeViewModel>();
  auto table = std::make_shared<TableView>();
  table->SetIntent(TableIntent::Settings);
  auto about = std::make_shared<TableSection>("About");
  auto text = std::make_shared<TextCell>();
  text->SetText("Version");
  text->SetBinding(TextCell::DetailProperty, Binding{"Version"});
  // Disabling the cell does not cut it off from its binding, as Detail is still filled in below.
  text->SetIsEnabled(false);
  auto toggle = std::make_shared<SwitchCell>();
  toggle->SetBinding(SwitchCell::OnProperty, Binding{"Push"});
  about->Add(text);
  about->Add(toggle);
  table->Add(about);
  auto filled = std::make_shared<TableSection>("Data");
  table->Add(filled);
  auto view = std::make_shared<ViewCell>();
  view->SetHeight(80);
  filled->Add(view);  // filled in code after the table has the section
  // The context comes last, after both sections are filled, and must reach cells that were added
  // before it.
  table->SetBindingContext(vm);

  EXPECT_EQ(text->Detail(), "1.2");
  EXPECT_TRUE(toggle->On());
  EXPECT_EQ(table->FindSection("Data"), filled);
  EXPECT_EQ(static_cast<int>(table->Intent()), 1);
  table->SetHasUnevenRows(true);
  table->Arrange(Rect{0, 0, 320, 480});
  // Above the view cell lie the first section's title of 28, its two rows of 44 and the second
  // title of 28, so it starts at 144. Its own 80 counts because uneven rows are on.
  EXPECT_EQ(view->RowBounds(), (Rect{0, 28 + 44 + 44 + 28, 320, 80}));
}

}  // namespace
}  // namespace platform::ui
