/*
 * Checks the arithmetic of the layouts, scroll views, labels and text measurement. The layout
 * tests build small trees of views, mostly boxes with requested sizes, call Arrange or Measure on
 * the outermost view and compare the outcome with bounds worked out by hand. Several repeat this
 * at a second size, to show that an arranged tree adapts when it is arranged again. The
 * invalidation test instead changes views after a pass and runs the shared main loop, which
 * carries out the queued pass. Text widths depend on the font, so the text tests mostly compare
 * sizes with each other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/ui/AbsoluteLayout.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/ContentView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::ui {
namespace {

// A size of -1 makes no request and leaves that dimension to the layout.
std::shared_ptr<BoxView> Box(double width, double height) {
  auto box = std::make_shared<BoxView>();
  box->SetWidthRequest(width);
  box->SetHeightRequest(height);
  return box;
}

void ExpectBounds(const View& view, Rect expected) {
  EXPECT_DOUBLE_EQ(view.X(), expected.X);
  EXPECT_DOUBLE_EQ(view.Y(), expected.Y);
  EXPECT_DOUBLE_EQ(view.Width(), expected.Width);
  EXPECT_DOUBLE_EQ(view.Height(), expected.Height);
}

TEST(LayoutTest, BoundsAreMinusOneUntilLaidOut) {
  auto box = Box(10, 10);
  // The bounds of a view that was never arranged are about -1, which tells them from a real size
  // of 0.
  EXPECT_LT(std::abs(box->Width() + 1), 0.1);
  EXPECT_LT(std::abs(box->Height() + 1), 0.1);
  box->Arrange(Rect{1, 2, 3, 4});
  ExpectBounds(*box, {1, 2, 3, 4});
}

TEST(StackLayoutTest, VerticalStackAtTwoWidths) {
  auto stack = std::make_shared<StackLayout>();
  stack->SetSpacing(20);
  stack->SetPadding(Thickness(5));
  auto first = Box(-1, 30);
  auto hidden = Box(-1, 100);
  // A hidden child takes neither height nor spacing: the next one starts at 5 + 30 + 20 = 55,
  // right after the first child and one gap.
  hidden->SetIsVisible(false);
  auto centred = Box(50, 40);
  centred->SetHorizontalOptions(LayoutOptions::Center());
  auto filler = Box(-1, 10);
  filler->SetVerticalOptions(LayoutOptions::FillAndExpand());
  filler->SetMargin(Thickness(10, 20, 10, 20));
  for (const auto& child : {first, hidden, centred, filler}) stack->Add(child);

  for (double width : {300.0, 500.0}) {
    stack->Arrange(Rect{0, 0, width, 400});
    ExpectBounds(*first, {5, 5, width - 10, 30});
    // Centring within the padding gives 5 + (width - 10 - 50) / 2, the same as (width - 50) / 2;
    // at width 300 that is 125.
    ExpectBounds(*centred, {(width - 50) / 2, 55, 50, 40});
    // 400 - 5 padding - 30 - 20 - 40 - 20 - 5 padding = 280 for the expanding child's slot.
    ExpectBounds(*filler, {15, 135, width - 30, 280 - 40});
  }
  // With unbounded height there is nothing to expand into, so the last child counts with its own
  // 10 plus 40 of margin: 170 in all.
  EXPECT_EQ(stack->Measure(300, TextMeasurer::kUnbounded).Height, 5 + 30 + 20 + 40 + 20 + 50 + 5);
}

TEST(StackLayoutTest, HorizontalStackPlacesChildrenAcross) {
  auto stack = std::make_shared<StackLayout>();
  stack->SetOrientation(StackOrientation::Horizontal);
  stack->SetSpacing(10);
  auto a = Box(50, 20);
  auto b = Box(30, 20);
  b->SetVerticalOptions(LayoutOptions::End());
  stack->Add(a);
  stack->Add(b);
  stack->Arrange(Rect{0, 0, 200, 100});
  // Along the stack the requested width of 50 holds, but across it the child fills the full 100 in
  // spite of its request of 20.
  ExpectBounds(*a, {0, 0, 50, 100});
  // The second child starts after 50 and a gap of 10; End keeps its height of 20 and puts it at
  // 100 - 20 = 80.
  ExpectBounds(*b, {60, 80, 30, 20});
}

std::shared_ptr<ListView> ListOf(int rows) {
  auto list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
  // The values don't matter, only their number: rows have the default height of 44, so 2 rows make
  // 88 and 50 make 2200.
  list->SetItems(std::vector<core::Value>(static_cast<std::size_t>(rows), core::Value(1)));
  return list;
}

// A fixed child of 100 and lists of 50 rows, 2 rows and 50 rows (in a grid) in a stack of 400:
// the lists share the 300 left, the short one takes its 88 and the others half the rest each.
// In a scroll view the stack is unbounded and every list gets its full length.
TEST(StackLayoutTest, ChildrenThatScrollShareTheHeightTheOthersLeave) {
  auto stack = std::make_shared<StackLayout>();
  stack->SetSpacing(0);
  auto fixed = Box(-1, 100);
  auto longList = ListOf(50);
  auto shortList = ListOf(2);
  auto framed = ListOf(50);
  auto grid = std::make_shared<Grid>();
  // The grid shows that a list is treated as scrolling even when it sits inside another layout.
  grid->Add(framed);
  for (const std::shared_ptr<View>& child :
       std::vector<std::shared_ptr<View>>{fixed, longList, shortList, grid}) {
    stack->Add(child);
  }

  EXPECT_DOUBLE_EQ(stack->Measure(300, 400).Height, 400);
  stack->Arrange(Rect{0, 0, 300, 400});
  ExpectBounds(*fixed, {0, 0, 300, 100});
  // An equal share would be 300 / 3 = 100. The short list needs only 88, which leaves (300 - 88) /
  // 2 = 106 for each of the others.
  ExpectBounds(*longList, {0, 100, 300, 106});
  ExpectBounds(*shortList, {0, 206, 300, 88});
  ExpectBounds(*grid, {0, 294, 300, 106});
  EXPECT_DOUBLE_EQ(framed->Height(), 106);
  // Only rows near the visible part get cells: 106 units show at most four rows of 44, not all 50.
  EXPECT_LE(longList->RealizedCells().size(), 4u);

  auto scroll = std::make_shared<ScrollView>();
  scroll->SetContent(stack);
  scroll->Arrange(Rect{0, 0, 300, 400});
  EXPECT_DOUBLE_EQ(scroll->ContentSize().Height, 100 + 2200 + 88 + 2200);
  ExpectBounds(*longList, {0, 100, 300, 2200});
}

TEST(GridTest, AbsoluteAutoAndWeightedStarTracksAtTwoSizes) {
  auto grid = std::make_shared<Grid>();
  grid->SetPadding(Thickness(10, 5, 5, 5));
  grid->SetColumnSpacing(1);
  grid->SetRowSpacing(1);
  grid->SetColumnDefinitions({GridLength::Absolute(40), GridLength::Star(4), GridLength::Star(1)});
  grid->SetRowDefinitions({GridLength::Auto(), GridLength::Star()});
  auto header = Box(-1, 25);
  auto cell = Box(-1, -1);
  auto overlay = Box(-1, -1);
  auto spanning = Box(-1, -1);
  grid->Add(header, 0, 0, 3);
  grid->Add(cell, 1, 1);
  // Shares its cell with the previous child; both get the same bounds, one over the other.
  grid->Add(overlay, 1, 1);
  grid->Add(spanning, 2, 1);

  for (const Size size : {Size{400, 800}, Size{800, 400}}) {
    grid->Arrange(Rect{0, 0, size.Width, size.Height});
    // What the star columns share: the width less 15 of padding, the fixed 40 and two gaps of 1.
    // At 400 that is 343, split 4 to 1 into 274.4 and 68.6.
    const double starRoom = size.Width - 15 - 40 - 2;
    ExpectBounds(*header, {10, 5, size.Width - 15, 25});
    // The column starts at 10 + 40 + 1 = 51, and the row at 5 + 25 + 1 = 31, below the automatic
    // row that took the header's height.
    ExpectBounds(*cell, {51, 31, starRoom * 4 / 5, size.Height - 10 - 25 - 1});
    ExpectBounds(*overlay, cell->Bounds());
    ExpectBounds(*spanning, {52 + starRoom * 4 / 5, 31, starRoom / 5, size.Height - 36});
  }
}

TEST(GridTest, ChildrenBeyondDefinitionsAddStarTracks) {
  struct Case {
    std::vector<GridLength> Columns;
    int Column;
    double ExpectedX;
    double ExpectedWidth;
  };
  // Width 100, no spacing.
  const std::vector<Case> cases = {
      {{}, 0, 0, 100},                          // one cell without definitions
      {{}, 9, 90, 10},                          // ten implicit columns
      {{GridLength::Absolute(20)}, 2, 60, 40},  // one defined, two implicit stars of 40
  };
  for (const Case& c : cases) {
    auto grid = std::make_shared<Grid>();
    grid->SetColumnSpacing(0);
    grid->SetColumnDefinitions(c.Columns);
    auto child = Box(-1, -1);
    // Columns count from 0, so a child in column 9 needs ten tracks, and those without a
    // definition share the remaining width equally.
    grid->Add(child, c.Column, 0);
    grid->Arrange(Rect{0, 0, 100, 50});
    EXPECT_DOUBLE_EQ(child->X(), c.ExpectedX) << c.Column;
    EXPECT_DOUBLE_EQ(child->Width(), c.ExpectedWidth) << c.Column;
  }
}

TEST(GridTest, StarRowsInsideAScrollViewSizeByContent) {
  auto grid = std::make_shared<Grid>();
  grid->SetRowSpacing(0);
  grid->SetRowDefinitions({GridLength::Star(), GridLength::Star()});
  auto top = Box(-1, 30);
  auto spanning = Box(-1, 70);
  grid->Add(top, 0, 0);
  // The arguments are column, row, column span and row span.
  grid->Add(spanning, 0, 1, 1, 6);  // rows 1-6, five of them implicit
  auto scroll = std::make_shared<ScrollView>();
  scroll->SetContent(grid);
  scroll->Arrange(Rect{0, 0, 320, 480});
  // A scroll view gives unbounded height, so there is no room for star rows to share and they fall
  // back to their content: 30 + 70 = 100. The grid stays at 100 and isn't stretched to the 480 of
  // the view.
  EXPECT_DOUBLE_EQ(top->Height(), 30);
  EXPECT_DOUBLE_EQ(spanning->Y(), 30);
  EXPECT_DOUBLE_EQ(spanning->Height(), 70);
  EXPECT_DOUBLE_EQ(grid->Height(), 100);
  EXPECT_DOUBLE_EQ(scroll->Measure(320, TextMeasurer::kUnbounded).Height, 100);
}

TEST(AbsoluteLayoutTest, ProportionalBoundsInPortraitAndLandscape) {
  auto layout = std::make_shared<AbsoluteLayout>();
  auto right = Box(-1, -1);
  auto lower = Box(-1, -1);
  auto fixed = Box(-1, -1);
  AbsoluteLayout::SetLayoutFlags(*right, AbsoluteLayoutFlags::All);
  // A proportional position is a share of the space the child leaves free, not of the whole: at
  // width 400 the child is 200 wide and x is (400 - 200) * 1 = 200, which puts it against the
  // right edge.
  AbsoluteLayout::SetLayoutBounds(*right, Rect{1, 0, 0.5, 1});
  AbsoluteLayout::SetLayoutFlags(*lower, AbsoluteLayoutFlags::All);
  AbsoluteLayout::SetLayoutBounds(*lower, Rect{0, 1, 1, 0.5});
  // Without flags the bounds are plain units; the height of -1 takes the box's own size, 40.
  AbsoluteLayout::SetLayoutBounds(*fixed, Rect{10, 20, 30, -1});
  for (const auto& child : {right, lower, fixed}) layout->Add(child);

  for (const Size size : {Size{400, 800}, Size{800, 400}}) {
    layout->Arrange(Rect{0, 0, size.Width, size.Height});
    ExpectBounds(*right, {size.Width / 2, 0, size.Width / 2, size.Height});
    ExpectBounds(*lower, {0, size.Height / 2, size.Width, size.Height / 2});
    ExpectBounds(*fixed, {10, 20, 30, 40});
  }
}

TEST(ScrollViewTest, ChildGetsItsFullLength) {
  auto stack = std::make_shared<StackLayout>();
  stack->SetSpacing(0);
  std::vector<std::shared_ptr<BoxView>> rows;
  for (int i = 0; i < 20; ++i) {
    rows.push_back(Box(-1, 48));
    stack->Add(rows.back());
  }
  auto scroll = std::make_shared<ScrollView>();
  scroll->SetContent(stack);
  scroll->Arrange(Rect{0, 0, 320, 480});
  EXPECT_DOUBLE_EQ(scroll->ContentSize().Height, 960);
  // The last row starts at 19 * 48 = 912, well below the visible 480.
  ExpectBounds(*rows.back(), {0, 912, 320, 48});
}

TEST(ScrollViewTest, ScrollsNoFurtherThanItsChildReaches) {
  auto stack = std::make_shared<StackLayout>();
  stack->SetSpacing(0);
  for (int i = 0; i < 20; ++i) stack->Add(Box(-1, 48));
  auto scroll = std::make_shared<ScrollView>();
  scroll->SetContent(stack);
  scroll->Arrange(Rect{0, 0, 320, 480});
  // A vertical view keeps its child's left edge; the last row ends at the view's bottom.
  scroll->ScrollTo(Point{30, 600});
  EXPECT_EQ(scroll->ScrollOffset(), (Point{0, 480}));
  ExpectBounds(*stack, {0, -480, 320, 960});
  // The furthest offset is the child's length less the view's: 960 - 480 = 480 before, 960 - 800 =
  // 160 now. Arranging again must pull the old offset back to it.
  scroll->Arrange(Rect{0, 0, 320, 800});
  EXPECT_EQ(scroll->ScrollOffset(), (Point{0, 160}));
  scroll->ScrollTo(Point{0, -10});
  ExpectBounds(*stack, {0, 0, 320, 960});
}

TEST(ContentViewTest, FrameAndContentViewPadTheirChild) {
  auto frame = std::make_shared<Frame>();
  auto inFrame = Box(-1, 10);
  frame->SetContent(inFrame);
  frame->Arrange(Rect{0, 0, 100, 100});
  // A frame pads by 20 on each side unless told otherwise, leaving 60 by 60, and the child fills
  // this despite its requested height of 10.
  ExpectBounds(*inFrame, {20, 20, 60, 60});
  frame->SetPadding(Thickness(5));
  frame->Arrange(Rect{0, 0, 100, 100});
  ExpectBounds(*inFrame, {5, 5, 90, 90});
  EXPECT_FLOAT_EQ(frame->CornerRadius(), 5.0f);

  auto view = std::make_shared<ContentView>();
  auto inView = Box(10, 10);
  view->SetPadding(Thickness(8, 0, 8, 0));
  view->SetContent(inView);
  // The padding adds 8 left and right: 10 + 16 = 26 wide, with the height unchanged.
  EXPECT_EQ(view->Measure(200, 200), (Size{26, 10}));
}

TEST(LayoutTest, InvalidationRunsOneNewPassOnTheMainLoop) {
  auto& loop = async::MainLoop::Instance();
  // The loop is shared by the whole process, so work left by earlier tests has to go first or the
  // count below would include it.
  loop.RunUntilIdle();
  auto stack = std::make_shared<StackLayout>();
  stack->SetSpacing(0);
  auto first = Box(-1, 30);
  auto second = Box(-1, 30);
  stack->Add(first);
  stack->Add(second);
  stack->Arrange(Rect{0, 0, 100, 200});
  EXPECT_DOUBLE_EQ(second->Y(), 30);

  first->SetIsVisible(false);
  second->SetHeightRequest(50);
  EXPECT_DOUBLE_EQ(second->Y(), 30);  // not yet: the pass is queued
  // Two changes were made, but both are served by a single queued pass.
  EXPECT_EQ(loop.RunUntilIdle(), 1u);
  ExpectBounds(*second, {0, 0, 100, 50});

  auto third = Box(-1, 10);
  stack->Add(third);
  loop.RunUntilIdle();
  EXPECT_DOUBLE_EQ(third->Y(), 50);
}

TEST(LabelTest, TextIsMeasuredAsItIsLaidOut) {
  auto label = std::make_shared<Label>();
  EXPECT_EQ(label->Measure(200, 200), (Size{}));
  label->SetText("The quick brown fox jumps over the lazy dog");
  const Size oneLine = label->Measure(TextMeasurer::kUnbounded, TextMeasurer::kUnbounded);
  const Size wrapped = label->Measure(100, TextMeasurer::kUnbounded);
  EXPECT_GT(oneLine.Width, 200);
  EXPECT_LE(wrapped.Width, 100);
  // The text is over 200 wide on one line, so at a width of 100 it needs at least three lines.
  EXPECT_GE(wrapped.Height, 3 * oneLine.Height);

  struct Case {
    LineBreakMode Mode;
    int MaxLines;
    bool OneLine;
  };
  for (const Case& c :
       {Case{LineBreakMode::TailTruncation, -1, true}, Case{LineBreakMode::NoWrap, -1, true},
        Case{LineBreakMode::WordWrap, 1, true}, Case{LineBreakMode::CharacterWrap, -1, false}}) {
    label->SetLineBreakMode(c.Mode);
    // A limit of -1 means no limit, which lets the character-wrapping case run over several lines.
    label->SetMaxLines(c.MaxLines);
    const Size size = label->Measure(100, TextMeasurer::kUnbounded);
    EXPECT_EQ(size.Height == oneLine.Height, c.OneLine) << static_cast<int>(c.Mode);
    // The reported width stays within the limit even in the modes that never wrap.
    EXPECT_LE(size.Width, 100);
  }

  label->SetLineBreakMode(LineBreakMode::NoWrap);
  label->SetFontAttributes(FontAttributes::Bold);
  EXPECT_GT(label->Measure(TextMeasurer::kUnbounded, TextMeasurer::kUnbounded).Width,
            oneLine.Width);
  label->SetFontSize(NamedSize::Large);
  EXPECT_DOUBLE_EQ(label->FontSize(), 20);
}

TEST(LabelTest, SpansMakeThePlainTextAndTheirOwnRuns) {
  auto label = std::make_shared<Label>();
  label->SetText("ignored");
  label->SetFontSize(16);
  label->SetFormattedText(
      FormattedText{{Span{"Sync failed: ", -1, FontAttributes::Bold}, Span{"try again", 10}}});
  EXPECT_EQ(label->PlainText(), "Sync failed: try again");
  const std::vector<TextRun> runs = label->Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].RunFont, (Font{"", 16, true}));
  EXPECT_EQ(runs[1].RunFont, (Font{"", 10, false}));
  const Size measured = label->Measure(TextMeasurer::kUnbounded, TextMeasurer::kUnbounded);
  const Size plain = TextMeasurer::SingleLineSize("Sync failed: try again", Font{"", 16, false});
  // The same text in one regular font of 16 has another width, so the label must have measured
  // each run in its own font.
  EXPECT_NE(measured.Width, plain.Width);
}

TEST(TextMeasurerTest, BoundingRectWrapsWithinTheWidth) {
  const Font font{"", 14, false};
  const Rect bounds = TextMeasurer::BoundingRect("one two three four five six", font, 60);
  const Size line = TextMeasurer::SingleLineSize("one", font);
  EXPECT_EQ(bounds.X, 0);
  EXPECT_LE(bounds.Width, 60);
  EXPECT_GT(bounds.Height, line.Height);
  // A default font takes the family the caller falls back to; a named family is kept.
  EXPECT_EQ(Font{}.PlatformFamily("Fallback"), "Fallback");
  EXPECT_EQ((Font{"Serif", 14, false}).PlatformFamily("Fallback"), "Serif");
}

}  // namespace
}  // namespace platform::ui
