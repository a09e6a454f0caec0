/*
 * Plays scripts of taps, typing, scrolling and waits against a small app on a simulated 320 by 480
 * screen, and checks the effects in the app, the transcript, the screenshots and the exact error
 * texts. The app is a menu beside a navigation page that starts with TinyPage, from which buttons
 * push FarPage or TinyTabs. The delegate creates it at launch, and the tests reach it through
 * App(). The device outlives each Run, so a test can play one script, look at or change the pages,
 * and play the next on the same screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/ios/app/DeviceRunner.h"
#include "platform/plot/LineAnnotation.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/AbsoluteLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Entry.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/Harness.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/Picker.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/TabbedPage.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/platform/ui/FakeCommand.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace platform::ios {
namespace {

// The tiny app's tabs: a plain one and one with a chart whose line has points after a gap.
class TinyTabs : public ui::TabbedPage {
 public:
  TinyTabs() {
    auto heat = std::make_shared<ui::ContentPage>();
    heat->SetTitle("Heat");
    auto chart = std::make_shared<ui::ContentPage>();
    chart->SetTitle("Chart");
    auto bottom = std::make_shared<plot::LinearAxis>();
    bottom->SetPosition(plot::AxisPosition::Bottom);
    model->Axes().Add(bottom);
    model->Axes().Add(std::make_shared<plot::LinearAxis>());
    auto series = std::make_shared<plot::LineSeries>();
    // The point that is not a number leaves a gap at the start; the two after it give the wait for
    // a chart something to find.
    series->Points() = {{0, std::nan("")}, {1, 2}, {2, 3}};
    model->Series().Add(series);
    // Follows the changes to axes and series, as it does in the test that adds a marker and a
    // legend to this model later.
    model->Invalidate(true);
    auto plot = std::make_shared<ui::PlotView>();
    plot->SetModel(model);
    chart->SetContent(plot);
    Add(heat);
    Add(chart);
  }
  std::shared_ptr<plot::PlotModel> model = std::make_shared<plot::PlotModel>();
};

// A page with what lies beyond the screen: a button deep in a short scroll view, a list of ten
// floors that shows three, and, below the screen where nothing scrolls, a button, a list that
// refreshes and a picker.
class FarPage : public ui::ContentPage {
 public:
  FarPage() {
    SetTitle("Second");
    // Gives the view its fixed bounds before adding it. The layout does not scroll, so whatever is
    // placed below the window's 480 stays out of reach.
    const auto place = [this](const std::shared_ptr<ui::View>& view, ui::Rect bounds) {
      ui::AbsoluteLayout::SetLayoutBounds(*view, bounds);
      layout->Add(view);
    };
    auto top = std::make_shared<ui::Label>();
    top->SetText("Top");
    deep->SetText("Deep");
    // The margin puts the button at least 300 down in a scroll view 100 high, so it is hidden
    // until the view scrolls.
    deep->SetMargin(ui::Thickness(0, 300, 0, 0));
    auto column = std::make_shared<ui::StackLayout>();
    column->Add(top);
    column->Add(deep);
    scroll->SetContent(column);
    place(scroll, ui::Rect{0, 0, 200, 100});
    // Rows of 30 in a list 90 high show three of the ten floors. Floor 3 is the first one hidden.
    floors->SetRowHeight(30);
    std::vector<core::Value> names;
    for (int i = 0; i < 10; ++i) names.emplace_back("Floor " + std::to_string(i));
    floors->SetItems(names);
    place(floors, ui::Rect{0, 110, 200, 90});
    far->SetText("Far");
    place(far, ui::Rect{0, 700, 100, 40});
    cellar->SetItems({core::Value("Cellar")});
    cellar->SetIsPullToRefreshEnabled(true);
    place(cellar, ui::Rect{0, 760, 200, 60});
    basement->SetItems({core::Value("One"), core::Value("Two")});
    place(basement, ui::Rect{0, 830, 200, 40});
    SetContent(layout);
    // The commands that take a NAME find elements by these registered names, while tap-text goes
    // by the text shown.
    deep->RegisterName("DeepButton");
    far->RegisterName("FarButton");
    floors->RegisterName("Floors");
    cellar->RegisterName("Cellar");
    basement->RegisterName("Basement");
    for (const auto& button : {deep, far}) {
      // The connections are kept in a member, so the subscriptions last as long as the page and
      // not just this loop.
      clicks_.push_back(button->Clicked().Subscribe(
          [this, button](const ui::ClickedArgs&) { clicked.push_back(button->Text()); }));
    }
    floorTapped_ = floors->ItemTapped().Subscribe(
        [this](const ui::ItemTappedArgs& tapped) { tappedFloors.push_back(tapped.ItemIndex); });
  }

  std::shared_ptr<ui::AbsoluteLayout> layout = std::make_shared<ui::AbsoluteLayout>();
  std::shared_ptr<ui::ScrollView> scroll = std::make_shared<ui::ScrollView>();
  std::shared_ptr<ui::Button> deep = std::make_shared<ui::Button>();
  std::shared_ptr<ui::Button> far = std::make_shared<ui::Button>();
  std::shared_ptr<ui::ListView> floors =
      std::make_shared<ui::ListView>(ui::ListViewCachingStrategy::RecycleElement);
  std::shared_ptr<ui::ListView> cellar = std::make_shared<ui::ListView>();
  std::shared_ptr<ui::Picker> basement = std::make_shared<ui::Picker>();
  std::vector<std::string> clicked;
  std::vector<int> tappedFloors;

 private:
  std::vector<core::Connection> clicks_;
  core::Connection floorTapped_;
};

// The tiny app's root page: a save button, a name entry bound two-way to the view model, a
// password entry, a button that asks a question, one that opens a second page, one that opens
// the tabs, a list of rooms whose rows show labels, a list that refreshes and a picker.
class TinyPage : public ui::ContentPage {
 public:
  TinyPage() {
    SetTitle("Tiny");
    save->SetText("Save");
    entry->SetPlaceholder("Name");
    // Two-way, so what a script types reaches the view model's "Name", where the tests read it.
    entry->SetBinding(ui::InputView::TextProperty, ui::Binding{"Name", ui::BindingMode::TwoWay});
    password->SetIsPassword(true);
    auto ask = std::make_shared<ui::Button>();
    ask->SetText("Ask");
    asked_ = ask->Clicked().Subscribe([this](const ui::ClickedArgs&) { Ask(); });
    auto next = std::make_shared<ui::Button>();
    next->SetText("Next");
    opened_ = next->Clicked().Subscribe(
        [this](const ui::ClickedArgs&) { GetNavigation().Push(std::make_shared<FarPage>()); });
    auto tabs = std::make_shared<ui::Button>();
    tabs->SetText("Tabs");
    tabsOpened_ = tabs->Clicked().Subscribe(
        [this](const ui::ClickedArgs&) { GetNavigation().Push(std::make_shared<TinyTabs>()); });
    rooms->SetRowHeight(30);
    // Room for both rows of 30, so neither room has to be scrolled to.
    rooms->SetHeightRequest(70);
    rooms->SetItemTemplate(ui::DataTemplate([] {
      auto label = std::make_shared<ui::Label>();
      // The path "." binds to the item itself, so the label shows the room's name. A tap on the
      // text "Hall" meets this label and has to be passed on to the row around it.
      label->SetBinding(ui::Label::TextProperty, ui::Binding{"."});
      auto cell = std::make_shared<ui::ViewCell>();
      cell->SetView(label);
      return cell;
    }));
    rooms->SetItems({core::Value("Kitchen"), core::Value("Hall")});
    roomTapped_ = rooms->ItemTapped().Subscribe(
        [this](const ui::ItemTappedArgs& tapped) { tappedRooms.push_back(tapped.ItemIndex); });
    readings->SetItems({core::Value("one")});
    readings->SetIsPullToRefreshEnabled(true);
    readings->SetHeightRequest(40);
    unit->SetItems({core::Value("Celsius"), core::Value("Fahrenheit")});
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             save, entry, password, ask, next, tabs, rooms, readings, unit}) {
      stack->Add(view);
    }
    SetContent(stack);
    save->RegisterName("SaveButton");
    entry->RegisterName("NameEntry");
    password->RegisterName("PasswordEntry");
    ask->RegisterName("AskButton");
    rooms->RegisterName("Rooms");
    readings->RegisterName("Readings");
    unit->RegisterName("Unit");
  }

  std::shared_ptr<ui::Button> save = std::make_shared<ui::Button>();
  std::shared_ptr<ui::Entry> entry = std::make_shared<ui::Entry>();
  std::shared_ptr<ui::Entry> password = std::make_shared<ui::Entry>();
  std::shared_ptr<ui::ListView> rooms = std::make_shared<ui::ListView>();
  std::shared_ptr<ui::ListView> readings = std::make_shared<ui::ListView>();
  std::shared_ptr<ui::Picker> unit = std::make_shared<ui::Picker>();
  std::shared_ptr<ui::StackLayout> stack = std::make_shared<ui::StackLayout>();
  std::vector<int> tappedRooms;
  // Empty until the question has been answered, so a test can tell "No" from no answer.
  std::optional<bool> answer;

 private:
  void Ask() {
    // The task is kept in a member because the completion handler reads its result later, when
    // this method has long returned.
    question_ = DisplayAlert("Delete", "Sure?", "Yes", "No");
    question_->OnCompleted([this] { answer = question_->Result(); });
  }

  std::optional<async::Task<bool>> question_;
  core::Connection asked_;
  core::Connection opened_;
  core::Connection tabsOpened_;
  core::Connection roomTapped_;
};

// A tiny app: a menu beside the tiny page in a navigation page. The menu's list of entries
// ends in one that a turned device shows only once the list scrolls.
class TinyApp : public ui::Application {
 public:
  TinyApp() {
    // Set before the page gets its binding context, so the entry starts from an empty name; a test
    // later checks that refused typing leaves exactly that.
    viewModel->Set("Name", std::string());
    page->save->SetCommand(saveCommand);
    page->readings->SetRefreshCommand(refreshCommand);
    page->SetBindingContext(viewModel);
    auto menu = std::make_shared<ui::ContentPage>();
    menu->SetTitle("Menu");
    auto settings = std::make_shared<ui::Button>();
    settings->SetText("Settings");
    std::vector<core::Value> entries;
    // Eight entries, so "Sign out" has index 7. That is more than the turned window, 320 high, can
    // show below the button.
    for (const char* entry : {"Records", "Charts", "Launcher", "Workspaces", "Feature flags",
                              "Help", "About", "Sign out"}) {
      entries.emplace_back(entry);
    }
    menuList->SetItems(entries);
    menuTapped_ = menuList->ItemTapped().Subscribe(
        [this](const ui::ItemTappedArgs& tapped) { tappedEntries.push_back(tapped.ItemIndex); });
    auto stack = std::make_shared<ui::StackLayout>();
    stack->Add(settings);
    stack->Add(menuList);
    menu->SetContent(stack);
    flyout->SetFlyout(menu);
    flyout->SetDetail(navigation);
    SetMainPage(flyout);
  }

  std::shared_ptr<ui::testing::FakeViewModel> viewModel =
      std::make_shared<ui::testing::FakeViewModel>();
  std::shared_ptr<ui::testing::FakeCommand> saveCommand =
      std::make_shared<ui::testing::FakeCommand>();
  std::shared_ptr<ui::testing::FakeCommand> refreshCommand =
      std::make_shared<ui::testing::FakeCommand>();
  std::shared_ptr<TinyPage> page = std::make_shared<TinyPage>();
  // Built from page, so it has to be declared after it; members are initialised in the order of
  // their declaration.
  std::shared_ptr<ui::NavigationPage> navigation = std::make_shared<ui::NavigationPage>(page);
  std::shared_ptr<ui::FlyoutPage> flyout = std::make_shared<ui::FlyoutPage>();
  std::shared_ptr<ui::ListView> menuList = std::make_shared<ui::ListView>();
  std::vector<int> tappedEntries;
  // Static because it is read after the device, and the app with it, is gone. It counts over all
  // tests in the process, so only differences mean something.
  static inline int cleanUps = 0;

  // What the app shows once some work has ended.
  void ShowLate() {
    // Changes the shown page, so it has to run on the main thread; the test that calls it from a
    // worker posts it to the main loop.
    auto late = std::make_shared<ui::Label>();
    late->SetText("Late");
    page->stack->Add(late);
    late->RegisterName("LateLabel");
  }
  void CleanUp() override { ++cleanUps; }

 private:
  core::Connection menuTapped_;
};

class TinyAppDelegate final : public ApplicationDelegate {
 public:
  bool DidFinishLaunching(Application& application, const LaunchOptions& options) override {
    // The app is made anew at each launch and loaded before the base class goes on with the
    // launch.
    app = std::make_shared<TinyApp>();
    LoadApplication(app);
    return ApplicationDelegate::DidFinishLaunching(application, options);
  }
  // Null until the launch.
  std::shared_ptr<TinyApp> app;
};

class ScreenCommandsTest : public ::testing::Test {
 protected:
  ScreenCommandsTest() : device([] { return std::make_shared<TinyAppDelegate>(); }, Settings()) {}

  DeviceSettings Settings() const {
    DeviceSettings settings;
    settings.Folder = folder.Path();
    settings.ScreenSize = ui::Size{320, 480};
    return settings;
  }

  // Each call gets a new runner, so line numbers start at 1 again, while the app and its pages
  // stay as the last script left them. Timing and the wait limit are read from the fixture here; a
  // test has to set them before the call.
  int Run(const std::string& script, const std::filesystem::path& screenshots = {}) {
    std::istringstream commands(script);
    DeviceRunner runner(device, folder.Path());
    runner.SetScreenshotFolder(screenshots);
    runner.SetTiming(timing);
    runner.SetWaitLimit(waitLimit);
    return runner.Run(commands, output, errors);
  }

  // Only for use after a launch: before it there is no app to refer to. If the delegate were of
  // another class, the cast would throw.
  TinyApp& App() { return *dynamic_cast<TinyAppDelegate&>(*device.Delegate()).app; }

  // Declared before the device, whose settings are built from this folder's path.
  tests::TempFolder folder;
  SimulatedDevice device;
  std::ostringstream output;
  std::ostringstream errors;
  bool timing = false;
  core::TimeSpan waitLimit = DeviceRunner::kDefaultWaitLimit;
};

TEST_F(ScreenCommandsTest, TapsTypesAnswersAndTakesAScreenshotOfTheLoadedApp) {
  const int exitCode =
      Run("launch\n"
          "tap SaveButton\n"
          "tap NameEntry\n"
          "type Ada Lovelace\n"
          "tap AskButton\n"
          "answer Yes\n"
          "screenshot shot.png\n");
  ASSERT_EQ(exitCode, 0) << errors.str();
  EXPECT_EQ(App().saveCommand->executions.size(), 1u);
  // The text went from the entry through the two-way binding; the script never touches the view
  // model itself.
  EXPECT_EQ(App().viewModel->Get("Name"), core::Value("Ada Lovelace"));
  EXPECT_EQ(App().page->answer, true);

  const render::ImageSurface shot =
      render::ImageSurface::ReadPng((folder.Path() / "shot.png").string());
  EXPECT_EQ(shot.Width(), 320);
  EXPECT_EQ(shot.Height(), 480);
  // The typed name is drawn in the entry, below the bar.
  bool ink = false;
  // Looks in the left half, from the bar down to 200, for a single dark pixel, one with red below
  // 100. Both loops end at the first hit.
  for (int x = 0; x < 160 && !ink; ++x) {
    for (int y = 44; y < 200 && !ink; ++y) ink = shot.PixelAt(x, y).RedByte() < 100;
  }
  EXPECT_TRUE(ink);
}

// On its side the pages are laid out across the width, and turned back they are as before.
TEST_F(ScreenCommandsTest, TurnPutsTheDeviceOnItsSideAndBack) {
  // The shown command runs between the turns as well, so it has to cope with a window on its side.
  // The sizes read from the images prove the turn: 480 by 320, then 320 by 480 again. The command
  // takes no direction, so "turn left" below is an error.
  ASSERT_EQ(Run("launch\nturn\nscreenshot side.png\nshown\nturn\nscreenshot upright.png\n"), 0)
      << errors.str();
  const render::ImageSurface side =
      render::ImageSurface::ReadPng((folder.Path() / "side.png").string());
  EXPECT_EQ(side.Width(), 480);
  EXPECT_EQ(side.Height(), 320);
  const render::ImageSurface upright =
      render::ImageSurface::ReadPng((folder.Path() / "upright.png").string());
  EXPECT_EQ(upright.Width(), 320);
  EXPECT_EQ(upright.Height(), 480);
  EXPECT_NE(Run("turn left\n"), 0);
}

TEST_F(ScreenCommandsTest, PullsAListAndGoesBackFromAPushedPage) {
  ASSERT_EQ(Run("launch\npull Readings\ntap-text Next\n"), 0) << errors.str();
  EXPECT_EQ(App().refreshCommand->executions.size(), 1u);
  auto& navigation = *App().navigation;
  // The root page and the pushed one. The first back takes the stack to one page; the second has
  // nothing left to remove and fails.
  ASSERT_EQ(navigation.Stack().size(), 2u);
  ASSERT_EQ(Run("back\n"), 0) << errors.str();
  EXPECT_EQ(navigation.Stack().size(), 1u);
  EXPECT_EQ(Run("back\n"), 1) << "the root page has nothing to go back to";
}

// What a command printed on the line after its own.
boost::json::object PrintedAfter(const std::string& output, const std::string& command) {
  // Finds the first place where the command appears, so a test that runs the same command twice
  // has to empty output in between. Without a match the result is an empty object, which callers
  // check for. Only the one line after the command is parsed; if no line break follows, the rest
  // of the text is taken.
  const std::size_t at = output.find(command + "\n");
  if (at == std::string::npos) return {};
  const std::size_t start = at + command.size() + 1;
  return boost::json::parse(output.substr(start, output.find('\n', start) - start)).as_object();
}

// Whether the window of the size shows all of the element.
bool OnScreen(const ui::Element& element, ui::Size window) {
  // The size has to be the window's present one: a turned device needs 480 by 320. An element that
  // is partly cut off does not count as on screen.
  return ui::Rect{0, 0, window.Width, window.Height}.Contains(ui::Harness::WindowBounds(element));
}

TEST_F(ScreenCommandsTest, TapTextScrollsTheTurnedMenuToItsLastEntryFirst) {
  ASSERT_EQ(Run("launch\nturn\nmenu\ntap-text Sign out\n"), 0) << errors.str();
  ui::ListView& menu = *App().menuList;
  // A tap at the right entry is not enough: the first visible index above 0 shows that the list
  // really scrolled, and the bounds checked below show that the row was in the window and not
  // merely given a cell.
  EXPECT_EQ(App().tappedEntries, (std::vector<int>{7}));
  EXPECT_GT(menu.FirstVisibleIndex(), 0u);
  const ui::Rect row = ui::Harness::WindowBounds(*menu.CellForItem(7));
  EXPECT_TRUE(OnScreen(*menu.CellForItem(7), {480, 320}))
      << "the row at " << row.Y << " to " << row.Bottom();
}

TEST_F(ScreenCommandsTest, ScrollsAScrollViewAndAListToWhatTheyHideBeforeTheTap) {
  ASSERT_EQ(Run("launch\ntap-text Next\n"), 0) << errors.str();
  // Throws when another page is current, so a push that did not happen fails here and not in some
  // later check.
  auto& page = dynamic_cast<FarPage&>(*App().navigation->CurrentPage());
  const auto within = [](const ui::Element& outer, const ui::Element& inner) {
    const ui::Rect shown = ui::Harness::WindowBounds(inner);
    EXPECT_TRUE(ui::Harness::WindowBounds(outer).Contains(shown))
        << "at " << shown.Y << " to " << shown.Bottom();
  };
  for (const char* tap : {"tap-text Deep", "tap DeepButton"}) {
    SCOPED_TRACE(tap);
    // Back to the top before each round; otherwise the second command would find the button
    // already in view and prove nothing about scrolling.
    page.scroll->ScrollTo(ui::Point{0, 0});
    ASSERT_EQ(Run(std::string(tap) + "\n"), 0) << errors.str();
    within(*page.scroll, *page.deep);
  }
  EXPECT_EQ(page.clicked, (std::vector<std::string>{"Deep", "Deep"}));
  // The list of floors has a cell for its fourth row, below the three it shows.
  ASSERT_EQ(Run("tap-text Floor 3\n"), 0) << errors.str();
  // The list scrolls until the wanted row is its first. That cannot happen for floor 8: with three
  // of ten rows shown, the first visible one is at most floor 7. The check for it below therefore
  // asks only that the row lies within the list.
  EXPECT_EQ(page.floors->FirstVisibleIndex(), 3u);
  ASSERT_EQ(Run("tap-row Floors 8\n"), 0) << errors.str();
  EXPECT_EQ(page.tappedFloors, (std::vector<int>{3, 8}));
  const auto floor = page.floors->CellForItem(8);
  // Asserted before the cell is used below; a row without a cell gives null.
  ASSERT_NE(floor, nullptr) << "first visible floor " << page.floors->FirstVisibleIndex();
  within(*page.floors, *floor);
}

TEST_F(ScreenCommandsTest, RefusesWhatLiesOffTheScreenWhereNothingScrolls) {
  ASSERT_EQ(Run("launch\ntap-text Next\n"), 0) << errors.str();
  const std::string beyond = " lies off the screen, and nothing it lies in scrolls to it.";
  // Each case aims at one element below the window's lower edge at 480. The first five are found
  // by name or text and refused with the reason. The last gives only a point, so there is no
  // element to name in its message.
  const std::pair<std::string, std::string> cases[] = {
      {"tap-text Far", "'Far'" + beyond},
      {"tap FarButton", "'FarButton'" + beyond},
      {"tap-row Cellar 0", "Row 0 of the list named 'Cellar'" + beyond},
      {"pull Cellar", "The list named 'Cellar'" + beyond},
      {"pick Basement Two", "The picker named 'Basement'" + beyond},
      {"tap-at 50 760", "Nothing there takes a tap."},
  };
  for (const auto& [script, message] : cases) {
    errors.str("");
    EXPECT_EQ(Run(script + "\n"), 1) << script;
    EXPECT_EQ(errors.str(), "line 1: " + message + "\n") << script;
  }
  auto& page = dynamic_cast<FarPage&>(*App().navigation->CurrentPage());
  // The message is evaluated only when the check fails, and then the list has a first entry.
  // Together with the checks below it shows that the refused commands changed nothing before they
  // failed.
  EXPECT_TRUE(page.clicked.empty()) << page.clicked.front();
  EXPECT_TRUE(page.cellar->SelectedItem().IsAbsent());
  EXPECT_FALSE(page.cellar->IsRefreshing());
  EXPECT_EQ(page.basement->SelectedIndex(), -1);
}

TEST_F(ScreenCommandsTest, WaitsAndShownSeeOnlyWhatTheWindowShows) {
  // Turns up as "0.02 s" in the messages below, so the two have to be changed together.
  waitLimit = core::TimeSpan::FromMilliseconds(20);
  ASSERT_EQ(Run("launch\ntap-text Next\n"), 0) << errors.str();
  const std::string pages =
      " within 0.02 s; the shown pages: platform::ui::FlyoutPage > Menu > "
      "platform::ui::NavigationPage > Second.";
  // An empty message stands for a script that must succeed. "Far" counts as gone, since the window
  // never shows it. Floors passes with 10 because the wait counts all its rows, not just the three
  // in view, but the list itself has to be on screen: Cellar has its one row and still fails.
  const std::pair<std::string, std::string> cases[] = {
      {"wait-for text Far", "Nothing showing 'Far' was shown" + pages},
      {"wait-for name FarButton", "Nothing named 'FarButton' was shown" + pages},
      {"wait-for rows Cellar 1", "The list named 'Cellar' did not show 1 rows" + pages},
      {"wait-for text Deep", "Nothing showing 'Deep' was shown" + pages},
      {"wait-for gone Far", ""},
      {"wait-for rows Floors 10", ""},
  };
  for (const auto& [script, message] : cases) {
    errors.str("");
    EXPECT_EQ(Run(script + "\n"), message.empty() ? 0 : 1) << script;
    EXPECT_EQ(errors.str(), message.empty() ? "" : "line 1: " + message + "\n") << script;
  }
  // Emptied so that the search below finds this run's line and nothing from an earlier one.
  output.str("");
  ASSERT_EQ(Run("shown\n"), 0) << errors.str();
  // The list's fourth row has a cell below the three it shows.
  EXPECT_EQ(boost::json::serialize(PrintedAfter(output.str(), "line 1: shown").at("texts")),
            R"(["Top","Floor 0","Floor 1","Floor 2"])");
  // The tap scrolls the button into view, so the same wait that failed above now succeeds.
  ASSERT_EQ(Run("tap-text Deep\nwait-for text Deep\n"), 0) << errors.str();
}

// The page pushed over the entry's hides it, and the keyboard with it.
TEST_F(ScreenCommandsTest, TypesOnlyIntoAFocusedEntryOfAShownPage) {
  EXPECT_EQ(Run("launch\ntap NameEntry\ntap-text Next\ntype abc\n"), 1);
  EXPECT_EQ(errors.str(), "line 4: No entry has the focus.\n");
  // Still empty: the refused text did not reach the entry on the covered page. After going back
  // the entry has to be tapped again before it takes text.
  EXPECT_EQ(App().viewModel->Get("Name"), core::Value(std::string()));
  errors.str("");
  ASSERT_EQ(Run("back\ntap NameEntry\ntype abc\n"), 0) << errors.str();
  EXPECT_EQ(App().viewModel->Get("Name"), core::Value("abc"));
}

// The menu's pages are shown for their subscriptions, not on screen, while the menu is closed.
TEST_F(ScreenCommandsTest, SwipeLeavesACarouselInTheClosedMenuAlone) {
  ASSERT_EQ(Run("launch\n"), 0) << errors.str();
  auto carousel = std::make_shared<ui::CarouselPage>();
  carousel->SetTitle("Menu");
  for (const char* title : {"One", "Two"}) {
    auto child = std::make_shared<ui::ContentPage>();
    child->SetTitle(title);
    carousel->Add(child);
  }
  // Put in place after the launch, while the menu is closed. It is then the app's only carousel,
  // so a swipe that moved it would show that the search goes beyond the screen.
  App().flyout->SetFlyout(carousel);
  EXPECT_EQ(Run("swipe next\n"), 1);
  EXPECT_EQ(errors.str(), "line 1: No carousel to swipe that way.\n");
  EXPECT_EQ(carousel->Position(), 0);
}

TEST_F(ScreenCommandsTest, WritesAScreenshotAfterEveryStepWhenAskedTo) {
  const std::filesystem::path steps = folder.Path() / "steps";
  ASSERT_EQ(Run("# before launch there is no window\nwait\nlaunch\ntap-text Save\n", steps), 0)
      << errors.str();
  // The wait is step 1 and uses up its number although there is no window to draw yet, so launch
  // gets 002 and the tap 003. The comment line is not a step.
  EXPECT_FALSE(std::filesystem::exists(steps / "step-001.png"));
  EXPECT_TRUE(std::filesystem::exists(steps / "step-002.png"));
  EXPECT_TRUE(std::filesystem::exists(steps / "step-003.png"));
  EXPECT_EQ(App().saveCommand->executions.size(), 1u);
}

TEST_F(ScreenCommandsTest, WaitsForWhatWorkOnAnotherThreadShowsAndTimesEachCommand) {
  ASSERT_EQ(Run("launch\n"), 0) << errors.str();
  std::thread worker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The worker only posts; the label is added on the main thread, so the waiting command has to
    // keep the main loop running to see it at all.
    async::MainLoop::Instance().Post([this] { App().ShowLate(); });
  });
  timing = true;
  const int exitCode = Run("wait-for name LateLabel\nwait-for text Late\n");
  worker.join();
  ASSERT_EQ(exitCode, 0) << errors.str();
  std::istringstream lines(errors.str());
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_TRUE(first.starts_with("time ") && first.ends_with(" ms: wait-for name LateLabel"))
      << first;
  // The number starts after the five characters of "time ", and reading it stops at the blank
  // before "ms". The bound lies below the worker's pause of 50 ms, since the pause may have begun
  // a little before the command's clock.
  EXPECT_GE(std::stod(first.substr(5)), 40.0) << first;
  EXPECT_TRUE(second.ends_with(" ms: wait-for text Late")) << second;
}

TEST_F(ScreenCommandsTest, AWaitThatSeesNothingNamesTheShownPages) {
  waitLimit = core::TimeSpan::FromMilliseconds(50);
  EXPECT_EQ(Run("launch\nwait-for name Nowhere\n"), 1);
  // A page without a title is listed by its class name: the flyout and navigation pages have none
  // here, while Menu and Tiny do.
  EXPECT_EQ(errors.str(),
            "line 2: Nothing named 'Nowhere' was shown within 0.05 s; the shown pages: "
            "platform::ui::FlyoutPage > Menu > platform::ui::NavigationPage > Tiny.\n");
  for (const char* wrong : {"wait-for\n", "wait-for name\n", "wait-for label Late\n"}) {
    errors.str("");
    EXPECT_EQ(Run(wrong), 1) << wrong;
    EXPECT_EQ(errors.str(),
              "line 1: wait-for takes name NAME, text TEXT, rows NAME MIN, chart, page CLASS, "
              "title TEXT, gone TEXT or event NAME.\n")
        << wrong;
  }
}

TEST_F(ScreenCommandsTest, WalksTheAppWithTheWalksCommandsAndTranscribesEachStep) {
  std::ofstream(folder.Path() / "push.json")
      << R"({"aps": {"alert": {"title": "Hot", "body": "Room 4"}, "badge": 2, "sound": "default",)"
         R"( "category": "heat-category"}, "id": 7})";
  const std::filesystem::path screens = folder.Path() / "screens";
  // Switched on so that the lines with times can be searched for the typed password too.
  timing = true;
  const int exitCode =
      Run("launch\n"
          "step Sign in/ok?\n"
          "tap PasswordEntry\n"
          "type hunter2\n"
          "repeat 3 tap SaveButton\n"
          "pick Unit Fahrenheit\n"
          "tap-text Hall\n"
          "tap-row Rooms 0\n"
          "wait-for rows Rooms 2\n"
          "wait-for page TinyPage\n"
          "wait-for title Tiny\n"
          "wait-for gone Late\n"
          "step menu\n"
          "menu\n"
          "wait-for text Settings\n"
          "back\n"
          "tap-text Tabs\n"
          "wait-for page TinyTabs\n"
          "tab Chart\n"
          "wait-for chart\n"
          "push push.json\n",
          screens);
  ASSERT_EQ(exitCode, 0) << errors.str();
  TinyApp& app = App();
  EXPECT_EQ(app.saveCommand->executions.size(), 3u);
  EXPECT_EQ(app.page->password->Text(), "hunter2");
  EXPECT_EQ(app.page->unit->SelectedIndex(), 1);
  // "Hall" is the second room, index 1, and was tapped by its text; the command with the row
  // number adds the 0.
  EXPECT_EQ(app.page->tappedRooms, (std::vector<int>{1, 0})) << "the label's row, then row 0";
  EXPECT_FALSE(app.flyout->IsPresented()) << "back closed the menu the button opened";
  const auto& tabs = dynamic_cast<TinyTabs&>(*app.navigation->CurrentPage());
  EXPECT_EQ(tabs.CurrentPage()->Title(), "Chart");

  const std::string transcript = output.str();
  EXPECT_EQ(transcript.find("hunter2"), std::string::npos) << transcript;
  EXPECT_EQ(errors.str().find("hunter2"), std::string::npos) << "timed: " << errors.str();
  for (const char* line : {"line 1: launch -> step-001.png\n", "line 2: step Sign in/ok?\n",
                           "line 4: type \u2022\u2022\u2022\u2022\u2022\u2022\u2022 -> "
                           "003-Sign_in_ok_.png\n",
                           "line 5: repeat 3 tap SaveButton -> 004-Sign_in_ok_.png\n",
                           "line 14: menu -> 012-menu.png\n",
                           "line 21: push push.json -> 019-menu.png\n"
                           R"({"title":"Hot","subtitle":"","body":"Room 4",)"
                           R"("categoryIdentifier":"heat-category",)"
                           R"("badge":2,"sound":"default"})"
                           "\n"}) {
    EXPECT_NE(transcript.find(line), std::string::npos) << line << "\nin\n" << transcript;
  }
  for (const char* shot : {"step-001.png", "004-Sign_in_ok_.png", "019-menu.png"}) {
    EXPECT_EQ(render::ImageSurface::ReadPng((screens / shot).string()).Width(), 320) << shot;
  }
  // Twenty-one commands less the two labels.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(screens),
                          std::filesystem::directory_iterator()),
            19)
      << "a screenshot after every command but the step labels";
}

TEST_F(ScreenCommandsTest, ShownPrintsAPasswordAsTheScreenShowsItWhileTheTextStillMatches) {
  ASSERT_EQ(Run("launch\ntap PasswordEntry\ntype hunter2\nshown\nwait-for text hunter2\n"), 0)
      << errors.str();
  const boost::json::object page = PrintedAfter(output.str(), "line 4: shown");
  ASSERT_FALSE(page.empty()) << output.str();
  EXPECT_EQ(boost::json::serialize(page).find("hunter2"), std::string::npos) << page;
  const auto& texts = page.at("texts").as_array();
  // The printed text is compared with the entry's own masking, so the test does not fix which
  // character is used. The script's last line, a wait for the real text, had to succeed for the
  // run to return 0: matching sees the text that printing hides.
  EXPECT_NE(std::find(texts.begin(), texts.end(), boost::json::value(ui::Entry::Masked("hunter2"))),
            texts.end())
      << page;
}

TEST_F(ScreenCommandsTest, ShownPrintsTheTextsAndTheLaidOutLabelsOfEachChart) {
  ASSERT_EQ(Run("launch\nshown\ntap-text Tabs\nwait-for page TinyTabs\ntab Chart\n"), 0)
      << errors.str();
  const boost::json::object page = PrintedAfter(output.str(), "line 2: shown");
  ASSERT_FALSE(page.empty()) << output.str();
  const auto& texts = page.at("texts").as_array();
  EXPECT_NE(std::find(texts.begin(), texts.end(), boost::json::value("Hall")), texts.end());
  // The tiny page has no chart, so the list is there but empty.
  EXPECT_TRUE(page.at("charts").as_array().empty());

  auto& tabs = dynamic_cast<TinyTabs&>(*App().navigation->CurrentPage());
  auto marker = std::make_shared<plot::LineAnnotation>();
  // Halfway between the line's two points at 1 and 2, so the marker falls inside the plot area.
  marker->SetX(1.5);
  marker->SetText("Fed");
  tabs.model->Annotations().Add(marker);
  // The title is what gives the legend an entry to show.
  tabs.model->Series()[0]->SetTitle("Hall");
  tabs.model->Legend().Placement = plot::LegendPlacement::Outside;
  tabs.model->Invalidate(true);
  // The first shown command was also a "line" entry in this stream; emptying it leaves only the
  // run that follows.
  output.str("");
  ASSERT_EQ(Run("shown\n"), 0) << errors.str();
  const boost::json::object shown = PrintedAfter(output.str(), "line 1: shown");
  ASSERT_EQ(shown.at("charts").as_array().size(), 1u) << output.str();
  const auto& chart = shown.at("charts").at(0);
  EXPECT_TRUE(chart.at("columns").as_array().empty());
  ASSERT_EQ(chart.at("markers").as_array().size(), 1u);
  const auto& label = chart.at("markers").at(0);
  EXPECT_EQ(label.at("text"), "Fed");
  // Beside its line inside the plot area, in window coordinates: below the bar.
  const auto number = [](const boost::json::value& box, std::size_t i) {
    return box.as_array().at(i).to_number<double>();
  };
  const auto& area = chart.at("area");
  const auto& box = label.at("box");
  EXPECT_GT(number(box, 0), number(area, 0));
  EXPECT_LT(number(box, 0) + number(box, 2), number(area, 0) + number(area, 2));
  EXPECT_GT(number(box, 1), ui::NavigationPage::kBarHeight);
  // The legend of the titled series stands above the plot area.
  const auto& legend = chart.at("legend");
  ASSERT_TRUE(legend.is_array()) << chart;
  EXPECT_GT(number(legend, 1), ui::NavigationPage::kBarHeight);
  // The lower edge of the legend may touch the top of the plot area but not overlap it.
  EXPECT_LE(number(legend, 1) + number(legend, 3), number(area, 1));
}

TEST_F(ScreenCommandsTest, TheWalksCommandsSayWhatTheyDidNotFind) {
  waitLimit = core::TimeSpan::FromMilliseconds(20);
  const std::string pages =
      "; the shown pages: platform::ui::FlyoutPage > Menu > "
      "platform::ui::NavigationPage > Tiny.";
  const std::string usage =
      "wait-for takes name NAME, text TEXT, rows NAME MIN, chart, page CLASS, title TEXT, gone "
      "TEXT or event NAME.";
  // All cases run on the one app launched below, in this order. An empty message means success.
  // "page Tiny" fails because pages are matched by class, not title, and "Kitchens" because a text
  // has to match as a whole. The last case must stay last: its tap pushes another page, which
  // would make the cases for Rooms and Unit fail.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"wait-for rows Rooms 3", "The list named 'Rooms' did not show 3 rows within 0.02 s" + pages},
      {"wait-for rows Readings 1", ""},
      {"wait-for rows Rooms many", usage},
      {"wait-for rows Rooms", usage},
      {"wait-for chart", "No chart with a point was shown within 0.02 s" + pages},
      {"wait-for chart now", usage},
      {"wait-for page TinyTabs", "No page TinyTabs was shown within 0.02 s" + pages},
      {"wait-for page Tiny", "No page Tiny was shown within 0.02 s" + pages},
      {"wait-for title Second", "The bar's title was not 'Second' within 0.02 s" + pages},
      {"wait-for gone Save", "'Save' did not go within 0.02 s" + pages},
      {"wait-for gone", usage},
      {"wait-for event Never", "No event 'Never' was recorded within 0.02 s" + pages},
      {"wait-for event", usage},
      {"tap-row Rooms 2", "No row 2 in a list named 'Rooms'."},
      {"tap-row Nowhere 0", "No row 0 in a list named 'Nowhere'."},
      {"tap-row Rooms -1", "tap-row takes NAME INDEX."},
      {"tap-row Rooms", "tap-row takes NAME INDEX."},
      {"tap-text Kitchens", "Nothing showing 'Kitchens' takes a tap."},
      {"pick Unit Kelvin", "No option 'Kelvin' in a picker named 'Unit'."},
      {"pick Rooms Hall", "No option 'Hall' in a picker named 'Rooms'."},
      {"pick Unit", "pick takes NAME TEXT."},
      {"tab Chart", "No tab titled 'Chart'."},
      {"tab", "tab needs an argument."},
      {"menu now", "menu takes no argument."},
      {"repeat 0 tap SaveButton", "repeat takes a count from 1 and a command."},
      {"repeat 2", "repeat takes a count from 1 and a command."},
      {"repeat 2 tap Missing", "Nothing named 'Missing' takes a tap."},
      {"step", "step needs a label."},
      {"tap-text Next\nmenu", "No menu button on the shown bar."},
  };
  ASSERT_EQ(Run("launch\n"), 0) << errors.str();
  for (const auto& [script, message] : cases) {
    errors.str("");
    const int exitCode = Run(script + "\n");
    if (message.empty()) {
      EXPECT_EQ(exitCode, 0) << script << ": " << errors.str();
      continue;
    }
    EXPECT_EQ(exitCode, 1) << script;
    // Each failing script fails on its last line, so the line breaks plus one give the number in
    // the message; it is 2 for the last case and 1 for the rest.
    const std::size_t lines = std::count(script.begin(), script.end(), '\n') + 1;
    EXPECT_EQ(errors.str(), "line " + std::to_string(lines) + ": " + message + "\n") << script;
  }
  // The last case left the second page open. With the button switched off, going back to the root
  // page, where menu would otherwise work, still leaves no button to press.
  App().flyout->SetShowsToolbarButton(false);
  ASSERT_EQ(Run("back\n"), 0) << errors.str();
  errors.str("");
  // With a folder for screenshots, a failing command also saves the screen as it was and names the
  // picture in the error text.
  EXPECT_EQ(Run("menu\n", folder.Path() / "screens"), 1);
  EXPECT_EQ(errors.str(),
            "line 1: No menu button on the shown bar.\nThe screen then: 001-failed.png\n");
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "screens" / "001-failed.png"));
}

TEST(DeviceEndTest, TheApplicationCleansUpWhenTheAppEnds) {
  tests::TempFolder folder;
  DeviceSettings settings;
  settings.Folder = folder.Path();
  const int before = TinyApp::cleanUps;
  {
    // Lives in a block of its own: leaving it destroys the device, which ends the app. The check
    // inside shows that the launch alone does not clean up.
    SimulatedDevice device([] { return std::make_shared<TinyAppDelegate>(); }, settings);
    device.Launch();
    EXPECT_EQ(TinyApp::cleanUps, before);
  }
  EXPECT_EQ(TinyApp::cleanUps, before + 1);
}

// An app whose launch fails.
class FailingAppDelegate final : public ApplicationDelegate {
 public:
  bool DidFinishLaunching(Application&, const LaunchOptions&) override {
    throw core::InvalidOperationError("No main page.");
  }
};

TEST(DeviceRunnerLaunchTest, ALaunchThatThrowsFailsItsLine) {
  tests::TempFolder folder;
  DeviceSettings settings;
  settings.Folder = folder.Path();
  SimulatedDevice device([] { return std::make_shared<FailingAppDelegate>(); }, settings);
  std::istringstream commands("launch\n");
  std::ostringstream output;
  std::ostringstream errors;
  // The exception must not leave Run: its text becomes the error of the launch line and the exit
  // code is 1. The device then counts as not running, so a failed launch leaves no half-started
  // app.
  EXPECT_EQ(DeviceRunner(device).Run(commands, output, errors), 1);
  EXPECT_EQ(errors.str(), "line 1: No main page.\n");
  EXPECT_FALSE(device.IsRunning());
}

TEST_F(ScreenCommandsTest, ReportsScreenCommandsThatFindNothing) {
  // The first case needs a device that has never launched, so it has to stay first. The others
  // share the app that the second one starts, and their own launch lines leave it running.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"tap Save\n", "The app is not running."},
      {"launch\ntap Missing\n", "line 2: Nothing named 'Missing' takes a tap."},
      {"launch\ntype text\n", "line 2: No entry has the focus."},
      {"launch\nanswer Yes\n", "line 2: No dialog to answer."},
      {"launch\nback\n", "line 2: Nothing to go back from."},
      {"launch\ntap-at 10\n", "line 2: tap-at takes X Y."},
  };
  for (const auto& [script, message] : cases) {
    errors.str("");
    EXPECT_EQ(Run(script), 1) << script;
    EXPECT_NE(errors.str().find(message), std::string::npos) << script << errors.str();
  }
}

}  // namespace
}  // namespace platform::ios
