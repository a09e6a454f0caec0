/*
 * Checks that Harness can drive an application's pages as a user would, by tapping, touching,
 * typing, going back and answering dialogs. The fixture shows a FormPage inside a NavigationPage
 * and lays it out at 320 by 640; the tests then send input through the harness and compare its
 * results with what the views reported. Points are given in window coordinates, so a position
 * within the page is written as 44, the height of the navigation bar, plus the offset in the
 * page's stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ContentView.h"
#include "platform/ui/Entry.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/Harness.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NativeGestureRecognizer.h"
#include "platform/ui/NativeView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/StackLayout.h"
#include "tests/platform/ui/FakeCommand.h"

namespace platform::ui {
namespace {

// Records every touch with its points.
class TouchPad : public RoundedCornerView {
 public:
  std::vector<std::pair<TouchPhase, Point>> touches;

 protected:
  bool OnTouchBegan(const std::vector<Point>& points) override {
    return Record(TouchPhase::Began, points);
  }
  bool OnTouchMoved(const std::vector<Point>& points) override {
    return Record(TouchPhase::Moved, points);
  }
  bool OnTouchEnded(const std::vector<Point>& points) override {
    return Record(TouchPhase::Ended, points);
  }
  bool OnTouchCancelled(const std::vector<Point>& points) override {
    return Record(TouchPhase::Cancelled, points);
  }

 private:
  bool Record(TouchPhase phase, const std::vector<Point>& points) {
    // Only the first point is kept, so the list must hold at least one.
    touches.emplace_back(phase, points.front());
    return true;
  }
};

// A login-like page: a title, an entry, a button, a touch pad and a list.
class FormPage : public ContentPage {
 public:
  // The heights below fix the offsets that the tests tap at. With no spacing the title takes 0 to
  // 40, the entry 40 to 80, the button 80 to 120 and the pad 120 to 220; the list follows with
  // rows of 50. Changing a height or the order moves the points in the tests too.
  FormPage() {
    SetTitle("Form");
    auto stack = std::make_shared<StackLayout>();
    stack->SetSpacing(0);
    title = std::make_shared<Label>();
    title->SetText("Welcome");
    title->SetHeightRequest(40);
    entry = std::make_shared<Entry>();
    entry->SetHeightRequest(40);
    button = std::make_shared<Button>();
    button->SetText("Sign in");
    button->SetHeightRequest(40);
    pad = std::make_shared<TouchPad>();
    pad->SetHeightRequest(100);
    list = std::make_shared<ListView>();
    list->SetRowHeight(50);
    list->SetItems({core::Value("first"), core::Value("second")});
    for (const std::shared_ptr<View>& view :
         std::vector<std::shared_ptr<View>>{title, entry, button, pad, list}) {
      stack->Add(view);
    }
    SetContent(stack);
  }
  // Gives the entry the name that FindByName looks up; SetUp calls this before the page is shown.
  void BuildLayout() { entry->RegisterName("UserEntry"); }

  std::shared_ptr<Label> title;
  std::shared_ptr<Entry> entry;
  std::shared_ptr<Button> button;
  std::shared_ptr<TouchPad> pad;
  std::shared_ptr<ListView> list;
};

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page->BuildLayout();
    app.SetMainPage(std::make_shared<NavigationPage>(page));
    // Has to follow SetMainPage: taps are matched against the bounds that this layout pass gives
    // the views.
    harness.LayOut(320, 640);
  }
  // Runs the work still queued while the page and the application exist; the fixture's members are
  // destroyed only after TearDown.
  void TearDown() override { harness.RunUntilIdle(); }

  Application app;
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>();
  Harness harness;
};

TEST_F(HarnessTest, TapsHitTheElementAtThePoint) {
  // The page starts below the 44-unit navigation bar.
  EXPECT_EQ(Harness::WindowBounds(*page->button), (Rect{0, 44 + 80, 320, 40}));
  int clicks = 0;
  page->button->Clicked().Add([&](const ClickedArgs&) { ++clicks; });
  std::vector<int> rows;
  page->list->ItemTapped().Add([&](const ItemTappedArgs& args) { rows.push_back(args.ItemIndex); });

  EXPECT_TRUE(harness.TapAt(Point{160, 44 + 100}));
  EXPECT_FALSE(harness.TapAt(Point{160, 44 + 20}));  // a label takes no taps
  // The list starts at 220, so 75 units into it is the middle of the second row, index 1.
  EXPECT_TRUE(harness.TapAt(Point{160, 44 + 220 + 75}));
  // A disabled button takes no tap, which is why the click count below stays at 1.
  page->button->SetIsEnabled(false);
  EXPECT_FALSE(harness.TapAt(Point{160, 44 + 100}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rows, std::vector<int>{1});

  // Offset 130 is inside the pad. The point only selects the element: the touches themselves
  // arrive at the pad's centre, (160, 50) for a size of 320 by 100, and not at the tapped (10,
  // 10).
  EXPECT_TRUE(harness.TapAt(Point{10, 44 + 130}));
  ASSERT_EQ(page->pad->touches.size(), 2u);
  EXPECT_EQ(page->pad->touches[0].first, TouchPhase::Began);
  EXPECT_EQ(page->pad->touches[1].second, (Point{160, 50}));  // at its centre, in its own terms
}

TEST_F(HarnessTest, ATapReachesTheGestureRecognizersOfAViewsNativeView) {
  struct Recording final : NativeGestureRecognizer {
    using NativeGestureRecognizer::NativeGestureRecognizer;
    void TouchesBegan(const std::vector<Point>& points) override {
      calls.push_back(points.front());
    }
    void TouchesEnded(const std::vector<Point>& points) override {
      calls.push_back(points.front());
    }
    std::vector<Point> calls;
  };
  ContentView view;
  // The view is on no page, so it is arranged by hand; the tap then lands at the centre of 40 by
  // 20, which is (20, 10), for both the beginning and the end.
  view.Arrange(Rect{0, 0, 40, 20});
  NativeView& native = RendererRegistry::RendererFor(view).View();
  auto recognizer = std::make_shared<Recording>(native);
  native.AddGestureRecognizer(recognizer);
  EXPECT_TRUE(harness.Tap(view));
  EXPECT_EQ(recognizer->calls, (std::vector<Point>{{20, 10}, {20, 10}}));
  // Without a recognizer nothing handles the tap, and the harness reports that.
  ContentView plain;
  EXPECT_FALSE(harness.Tap(plain));
}

TEST_F(HarnessTest, TouchSequencesGoToTheViewWhereTheyBegan) {
  // The pad lies at window y 44 + 120 .. 44 + 220.
  EXPECT_FALSE(harness.TouchAt(TouchPhase::Moved, Point{5, 170}));  // no touch in progress
  // The pad's top is at window y 164, so 174 arrives as 10 and, further down, 600 as 436, beyond
  // the pad's height of 100.
  EXPECT_TRUE(harness.TouchAt(TouchPhase::Began, Point{20, 174}));
  EXPECT_TRUE(harness.TouchAt(TouchPhase::Moved, Point{30, 174}));
  EXPECT_TRUE(harness.TouchAt(TouchPhase::Moved, Point{30.01, 600}));  // outside, still its touch
  EXPECT_TRUE(harness.TouchAt(TouchPhase::Ended, Point{30.01, 600}));
  // The sequence ended above, so a further move has no view to go to.
  EXPECT_FALSE(harness.TouchAt(TouchPhase::Moved, Point{30, 174}));
  EXPECT_FALSE(harness.TouchAt(TouchPhase::Began, Point{20, 44 + 100}));  // on the button
  const std::vector<std::pair<TouchPhase, Point>> expected = {{TouchPhase::Began, {20, 10}},
                                                              {TouchPhase::Moved, {30, 10}},
                                                              {TouchPhase::Moved, {30.01, 436}},
                                                              {TouchPhase::Ended, {30.01, 436}}};
  // Stops the test on a mismatch, as the loop indexes both vectors by the expected size.
  ASSERT_EQ(page->pad->touches.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(page->pad->touches[i].first, expected[i].first);
    EXPECT_DOUBLE_EQ(page->pad->touches[i].second.X, expected[i].second.X);
    EXPECT_DOUBLE_EQ(page->pad->touches[i].second.Y, expected[i].second.Y);
  }
}

TEST_F(HarnessTest, TypesIntoTheFocusedEntryAndFindsElements) {
  // No entry has the focus yet, so the text is refused; the tap below gives it.
  EXPECT_FALSE(harness.Type("x"));
  auto entry = std::dynamic_pointer_cast<Entry>(harness.FindByName("UserEntry"));
  ASSERT_EQ(entry, page->entry);
  std::vector<std::string> seen;
  entry->TextChanged().Add([&](const TextChangedArgs& args) { seen.push_back(args.NewTextValue); });
  EXPECT_TRUE(harness.Tap(*entry));
  EXPECT_TRUE(harness.Type("äb"));
  // One change is reported per character typed, not per byte: \"ä\" takes two bytes in UTF-8 but
  // arrives whole.
  EXPECT_EQ(seen, (std::vector<std::string>{"ä", "äb"}));

  EXPECT_EQ(harness.FindByText("Sign in"), page->button);
  EXPECT_NE(harness.FindByText("second"), nullptr);  // a list row's text cell
  // Hiding the title is enough to keep it from being found, though it stays in the stack.
  page->title->SetIsVisible(false);
  EXPECT_EQ(harness.FindByText("Welcome"), nullptr);
  EXPECT_EQ(harness.FindByName("Missing"), nullptr);
}

TEST_F(HarnessTest, ToolbarBackAndDialogs) {
  int refreshes = 0;
  page->AddToolbarItem(
      std::make_shared<ToolbarItem>("Refresh", "refresh.png", [&] { ++refreshes; }));
  EXPECT_TRUE(harness.TapToolbarItem("Refresh"));
  EXPECT_FALSE(harness.TapToolbarItem("Missing"));
  EXPECT_EQ(refreshes, 1);

  auto next = std::make_shared<ContentPage>();
  page->GetNavigation().Push(next);
  // Lets the loop finish the push, so that the first back request leaves the new page and the
  // second finds only the root.
  harness.RunUntilIdle();
  EXPECT_TRUE(harness.RequestBack());
  EXPECT_FALSE(harness.RequestBack());  // at the root nothing handles it
  EXPECT_EQ(harness.ShownPages().back(), page);

  // No dialog is open yet, so there is nothing to answer.
  EXPECT_FALSE(harness.AnswerDialog("OK"));
  auto answer = page->DisplayAlert("Sign out", "Really?", "Yes", "No");
  // Answering with the accepting button completes the pending result with true.
  EXPECT_TRUE(harness.AnswerDialog("Yes"));
  EXPECT_TRUE(answer.Result());
}

TEST_F(HarnessTest, ClosedFlyoutIsNotOnScreen) {
  auto flyout = std::make_shared<FlyoutPage>();
  auto menu = std::make_shared<ContentPage>();
  menu->SetTitle("Menu");
  auto entryButton = std::make_shared<Button>();
  entryButton->SetText("Settings");
  menu->SetContent(entryButton);
  auto home = std::make_shared<ContentPage>();
  flyout->SetDetail(std::make_shared<NavigationPage>(home));
  flyout->SetFlyout(menu);
  app.SetMainPage(flyout);
  // The new main page replaces the fixture's, so it needs a layout pass of its own.
  harness.LayOut(320, 640);
  // The menu belongs to the flyout page from the start, but the search covers it only while it is
  // presented.
  EXPECT_EQ(harness.FindByText("Settings"), nullptr);
  flyout->SetIsPresented(true);
  EXPECT_EQ(harness.FindByText("Settings"), entryButton);
  EXPECT_TRUE(harness.RequestBack());  // closes the menu
  EXPECT_FALSE(flyout->IsPresented());
}

}  // namespace
}  // namespace platform::ui
