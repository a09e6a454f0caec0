/*
 * Checks which pages appear and disappear, and in what order, when navigation, tabbed, carousel
 * and flyout pages change what they show. Most tests put tracked pages under an application's main
 * page, carry out an operation and compare the log that the pages share with the expected entries.
 * Reading the log empties it, so each comparison covers what happened since the one before.
 * Appearing events come during the operation itself, while the tasks of push and pop complete on a
 * later turn of the main loop, which is why the tests run the loop before they read a result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/IDisposable.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/TabbedPage.h"

namespace platform::ui {
namespace {

using Log = std::vector<std::string>;

// Records its appearing and disappearing as "+Name" and "-Name".
class TrackedPage : public ContentPage {
 public:
  // The name doubles as the title, so stacks, popped pages and the bar can be compared by title.
  // The log is shared between pages, which puts the events of different pages into one order.
  TrackedPage(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(log) {
    SetTitle(name_);
  }
  // True makes the page claim the back button, so that a back request leaves the stack alone.
  bool handlesBack = false;

 protected:
  void OnAppearing() override { log_->push_back("+" + name_); }
  void OnDisappearing() override { log_->push_back("-" + name_); }
  bool OnBackButtonPressed() override { return handlesBack; }

 private:
  std::string name_;
  std::shared_ptr<Log> log_;
};

class NavigationTest : public ::testing::Test {
 protected:
  // Drained before each test too, so work queued on the shared loop by other tests cannot run in
  // the middle of this one.
  void SetUp() override { async::MainLoop::Instance().RunUntilIdle(); }
  void TearDown() override { async::MainLoop::Instance().RunUntilIdle(); }

  std::shared_ptr<TrackedPage> Make(const std::string& name) {
    return std::make_shared<TrackedPage>(name, log);
  }
  // The events since the last call.
  Log Events() { return std::exchange(*log, {}); }

  Application app;
  // Members are destroyed in reverse order, so this pointer goes before the application does. The
  // pages hold the log through pointers of their own and can still write to it while the
  // application is torn down.
  std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(NavigationTest, StackOperationsChangeOnlyThePagesThatStopOrStartBeingShown) {
  auto a = Make("A");
  auto b = Make("B");
  auto c = Make("C");
  auto d = Make("D");
  auto nav = std::make_shared<NavigationPage>(a);
  std::vector<std::string> popped;
  nav->Popped().Add([&](const PoppedArgs& args) { popped.push_back(args.Page->Title()); });
  // Taken from the root page, which stays on the stack through all the steps, so the reference
  // serves the whole test.
  Navigation& navigation = a->GetNavigation();

  app.SetMainPage(nav);
  EXPECT_EQ(Events(), (Log{"+A"}));

  // Each step starts from the stack its predecessor left, so a step cannot be moved or dropped
  // without changing the ones after it.
  struct Step {
    const char* Name;
    std::function<void()> Run;
    Log Expected;
    std::vector<std::string> ExpectedStack;
  };
  const std::vector<Step> steps = {
      {"push", [&] { navigation.Push(b); }, {"-A", "+B"}, {"A", "B"}},
      {"push again", [&] { navigation.Push(c); }, {"-B", "+C"}, {"A", "B", "C"}},
      {"pop", [&] { navigation.Pop(); }, {"-C", "+B"}, {"A", "B"}},
      {"push over", [&] { navigation.Push(c); }, {"-B", "+C"}, {"A", "B", "C"}},
      {"remove below the top", [&] { navigation.RemovePage(b); }, {}, {"A", "C"}},
      {"push another", [&] { navigation.Push(d); }, {"-C", "+D"}, {"A", "C", "D"}},
      {"pop to root", [&] { navigation.PopToRoot(); }, {"-D", "+A"}, {"A"}},
      {"push and remove the top",
       [&] {
         // B is shown for a moment, so both changes are logged. Its removal brings A back but is
         // no pop: "B" is absent from the popped titles.
         navigation.Push(b);
         navigation.RemovePage(b);
       },
       {"-A", "+B", "-B", "+A"},
       {"A"}},
      {"modal push", [&] { navigation.PushModal(c); }, {"-A", "+C"}, {"A"}},
      {"modal pop", [&] { navigation.PopModal(); }, {"-C", "+A"}, {"A"}},
  };
  for (const Step& step : steps) {
    step.Run();
    EXPECT_EQ(Events(), step.Expected) << step.Name;
    std::vector<std::string> titles;
    // A modal page covers the stack without joining it, so the titles stay at A while C is shown.
    for (const auto& page : navigation.NavigationStack()) titles.push_back(page->Title());
    EXPECT_EQ(titles, step.ExpectedStack) << step.Name;
    // Lets the tasks of this step complete before the next one starts.
    async::MainLoop::Instance().RunUntilIdle();
  }
  // Removing B below the top raised nothing; the pops named C, then D and C, top first.
  EXPECT_EQ(popped, (std::vector<std::string>{"C", "D", "C"}));
  EXPECT_EQ(nav->RootPage(), a);
}

TEST_F(NavigationTest, TasksCompleteOnALaterTurnAfterTheEvents) {
  auto a = Make("A");
  auto b = Make("B");
  auto nav = std::make_shared<NavigationPage>(a);
  app.SetMainPage(nav);
  // Throws away the "+A" of the main page, so the next comparison starts empty.
  Events();
  auto push = a->GetNavigation().Push(b, false);
  EXPECT_FALSE(push.IsCompleted());
  // The events are already there while the task is still open, so code that awaits the push goes
  // on after the pages have changed.
  EXPECT_EQ(Events(), (Log{"-A", "+B"}));
  EXPECT_FALSE(a->GetNavigation().LastAnimated());
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_TRUE(push.IsCompletedSuccessfully());

  auto pop = b->GetNavigation().Pop();
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(pop.Result(), b);
  // Popping the root is no error: the task completes with null, the stack stays, and the events
  // below show nothing beyond B's pop.
  auto nothing = a->GetNavigation().Pop();  // only the root is left
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(nothing.Result(), nullptr);
  EXPECT_EQ(Events(), (Log{"-B", "+A"}));
  // Off the stack, b's navigation is the application's, which has no stack.
  EXPECT_THROW(b->GetNavigation().Pop(), core::InvalidOperationError);
}

TEST_F(NavigationTest, MisplacedPagesAreRefused) {
  auto a = Make("A");
  auto b = Make("B");
  auto nav = std::make_shared<NavigationPage>(a);
  app.SetMainPage(nav);
  // Four refusals: a page already on the stack, a navigation page already in use as the main page,
  // the only page left, whose removal would empty the stack, and a page that is not on the stack.
  // The last is an ArgumentError, the others are InvalidOperationErrors.
  EXPECT_THROW(a->GetNavigation().Push(a), core::InvalidOperationError);
  EXPECT_THROW(a->GetNavigation().PushModal(nav), core::InvalidOperationError);
  EXPECT_THROW(a->GetNavigation().RemovePage(a), core::InvalidOperationError);
  EXPECT_THROW(a->GetNavigation().RemovePage(b), core::ArgumentError);

  auto loose = Make("Loose");
  EXPECT_THROW(loose->GetNavigation().Push(b), core::InvalidOperationError);
  loose->GetNavigation().PushModal(b);  // outside a navigation page modal pushes work
  EXPECT_EQ(loose->GetNavigation().ModalStack(), (std::vector<std::shared_ptr<Page>>{b}));
  // The modal stack belongs to the application, so a page pushed through the loose page is seen
  // from A as well. The count of 1 also shows that the refused modal push above left nothing
  // behind.
  EXPECT_EQ(a->GetNavigation().ModalStack().size(), 1u);
}

TEST_F(NavigationTest, TabCarouselAndMainPageChanges) {
  auto tabs = std::make_shared<TabbedPage>();
  auto one = Make("One");
  auto two = Make("Two");
  auto nested = std::make_shared<TabbedPage>();
  auto three = Make("Three");
  auto four = Make("Four");
  tabs->Add(one);
  tabs->Add(two);
  nested->Add(three);
  nested->Add(four);
  tabs->Add(nested);
  app.SetMainPage(tabs);
  // One child per container is shown, the first added. Two waits behind One, and Three stays
  // hidden although it is the current page of its own container, because that container is not
  // current.
  EXPECT_EQ(Events(), (Log{"+One"}));

  tabs->SetCurrentPage(two);
  EXPECT_EQ(Events(), (Log{"-One", "+Two"}));
  nested->SetCurrentPage(four);  // a hidden nested tab changes nothing shown
  EXPECT_EQ(Events(), Log{});
  tabs->SetCurrentPage(nested);
  // The choice made while the nested page was hidden takes effect now: Four appears, and Three was
  // never shown.
  EXPECT_EQ(Events(), (Log{"-Two", "+Four"}));
  // Three is a child of the nested page, and a container accepts its direct children only.
  EXPECT_THROW(tabs->SetCurrentPage(three), core::ArgumentError);
  one->SetTitle("Renamed");
  EXPECT_EQ(tabs->Tabs()[0].Title, "Renamed");
  EXPECT_TRUE(tabs->Tabs()[2].IsCurrent);

  auto carousel = std::make_shared<CarouselPage>();
  auto first = Make("First");
  auto second = Make("Second");
  carousel->Add(first);
  carousel->Add(second);
  int removed = 0;
  // Watched on a page two containers deep: replacing the main page has to reach it through both
  // tabbed pages, and once.
  four->Removed().Add([&](const PageEventArgs&) { ++removed; });
  app.SetMainPage(std::make_shared<NavigationPage>(carousel));
  EXPECT_EQ(Events(), (Log{"-Four", "+First"}));
  EXPECT_EQ(removed, 1);

  // Two swipes give one pair of events, as the second finds no further child and does nothing.
  carousel->SwipeToNext();
  carousel->SwipeToNext();  // already at the last child
  EXPECT_EQ(Events(), (Log{"-First", "+Second"}));
  // Null is ignored and the current child stays.
  carousel->SetCurrentPage(nullptr);
  EXPECT_EQ(carousel->CurrentPage(), second);
  carousel->SwipeToPrevious();
  EXPECT_EQ(Events(), (Log{"-Second", "+First"}));
  EXPECT_EQ(carousel->Position(), 0);
  // Compares addresses: the page in the carousel must reach the very same navigation object, not
  // an equal one.
  EXPECT_EQ(&first->GetNavigation(), &carousel->GetNavigation());  // the holding navigation page
}

TEST_F(NavigationTest, FlyoutAndDetailAreShownTogether) {
  auto flyout = std::make_shared<FlyoutPage>();
  auto menu = Make("Menu");
  auto home = Make("Home");
  // The detail is set before the flyout, yet the menu appears first below, so the order of events
  // does not follow the order of the calls.
  flyout->SetDetail(std::make_shared<NavigationPage>(home));
  flyout->SetFlyout(menu);
  app.SetMainPage(flyout);
  EXPECT_EQ(Events(), (Log{"+Menu", "+Home"}));

  // Opening and closing the flyout raises nothing, since both sides count as shown all along.
  flyout->SetIsPresented(true);
  flyout->SetIsPresented(false);
  EXPECT_EQ(Events(), Log{});

  auto other = Make("Other");
  home->GetNavigation().PushModal(other);
  EXPECT_EQ(Events(), (Log{"-Home", "-Menu", "+Other"}));  // innermost first
  other->GetNavigation().PopModal();
  EXPECT_EQ(Events(), (Log{"-Other", "+Menu", "+Home"}));

  auto replacement = Make("Replacement");
  // Only the detail side changes, so the menu has no part in the events.
  flyout->SetDetail(std::make_shared<NavigationPage>(replacement));
  EXPECT_EQ(Events(), (Log{"-Home", "+Replacement"}));
  // This page has no title, unlike Menu, which got its name as title.
  EXPECT_THROW(flyout->SetFlyout(std::make_shared<ContentPage>()), core::ArgumentError);
}

TEST_F(NavigationTest, AppearingHandlerThatNavigatesKeepsEventsPaired) {
  auto a = Make("A");
  auto b = Make("B");
  auto nav = std::make_shared<NavigationPage>(a);
  app.SetMainPage(nav);
  Events();
  bool once = false;
  b->Appearing().Add([&](const PageEventArgs&) {
    // The pop runs while the push is still raising its events. The flag limits it to the first
    // appearance, and the log must still pair each "+" with its "-" in order.
    if (!std::exchange(once, true)) b->GetNavigation().Pop();
  });
  a->GetNavigation().Push(b);
  EXPECT_EQ(Events(), (Log{"-A", "+B", "-B", "+A"}));
}

class DisposablePage final : public ContentPage, public IDisposable {
 public:
  void Dispose() override { ++disposals; }
  // Counts the calls, so disposing twice would show up as well as not disposing at all.
  int disposals = 0;
};

TEST_F(NavigationTest, PoppedPagesReachTheDisposingHandlerButRemovedOnesDoNot) {
  auto root = Make("Root");
  auto nav = std::make_shared<NavigationPage>(root);
  nav->Popped().Add([](const PoppedArgs& args) {
    // Page and IDisposable are unrelated bases, so this casts across the object. For a page that
    // is not disposable, such as "Top", the result is null and nothing is called.
    if (auto* disposable = dynamic_cast<IDisposable*>(args.Page.get())) disposable->Dispose();
  });
  app.SetMainPage(nav);
  auto popped = std::make_shared<DisposablePage>();
  auto removed = std::make_shared<DisposablePage>();
  auto unwound = std::make_shared<DisposablePage>();
  Navigation& navigation = root->GetNavigation();

  navigation.Push(popped);
  navigation.Pop();
  navigation.Push(removed);
  navigation.Push(Make("Top"));
  // Taken out from below "Top" without a Popped event, so the handler never sees it.
  navigation.RemovePage(removed);
  navigation.Push(unwound);
  // Unwinds two pages, the disposable one and "Top", and raises Popped for the former too,
  // although it is left by way of the root.
  navigation.PopToRoot();
  EXPECT_EQ(popped->disposals, 1);
  EXPECT_EQ(removed->disposals, 0);
  EXPECT_EQ(unwound->disposals, 1);
}

TEST_F(NavigationTest, BarShowsTitleBackButtonAndContainerToolbarItems) {
  auto root = Make("Root");
  auto nav = std::make_shared<NavigationPage>(root);
  app.SetMainPage(nav);
  EXPECT_EQ(nav->BarTitle(), "Root");
  EXPECT_FALSE(nav->HasBackButton());

  auto tabs = std::make_shared<TabbedPage>();
  tabs->SetTitle("Tabs");
  auto chart = Make("Chart");
  tabs->Add(chart);
  // The last argument is the priority. Next is added before Back but has 1 against 0, so it must
  // come after it in the bar.
  auto next =
      std::make_shared<ToolbarItem>("Next", "next.png", nullptr, ToolbarItemOrder::Primary, 1);
  auto back =
      std::make_shared<ToolbarItem>("Back", "back.png", nullptr, ToolbarItemOrder::Primary, 0);
  auto refresh = std::make_shared<ToolbarItem>("Refresh", "refresh.png", nullptr);
  tabs->AddToolbarItem(next);
  tabs->AddToolbarItem(back);
  chart->AddToolbarItem(refresh);
  root->GetNavigation().Push(tabs);

  EXPECT_EQ(nav->BarTitle(), "Tabs");
  EXPECT_TRUE(nav->HasBackButton());
  // The item of the current child comes first, then those of the tabbed page by priority.
  EXPECT_EQ(nav->BarToolbarItems(),
            (std::vector<std::shared_ptr<ToolbarItem>>{refresh, back, next}));

  chart->handlesBack = true;
  nav->RequestBack();  // asked through the tabbed page of its current child
  EXPECT_EQ(nav->CurrentPage(), tabs);
  chart->handlesBack = false;
  // With the claim withdrawn, the same request pops the tabbed page.
  nav->RequestBack();
  EXPECT_EQ(nav->CurrentPage(), root);
  root->handlesBack = true;
  nav->RequestBack();
  EXPECT_EQ(nav->CurrentPage(), root);
}

}  // namespace
}  // namespace platform::ui
