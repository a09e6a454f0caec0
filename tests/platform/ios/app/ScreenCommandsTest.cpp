#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/ios/app/DeviceRunner.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Entry.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/StackLayout.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/platform/ui/FakeCommand.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace platform::ios {
namespace {

// A tiny app: one page with a save button, a name entry bound two-way to the view model, a
// button that asks a question, one that opens a second page and a list that refreshes.
class TinyApp : public ui::Application {
 public:
  TinyApp() {
    viewModel->Set("Name", std::string());
    auto page = std::make_shared<ui::ContentPage>();
    page->SetTitle("Tiny");
    auto save = std::make_shared<ui::Button>();
    save->SetText("Save");
    save->SetCommand(saveCommand);
    auto entry = std::make_shared<ui::Entry>();
    entry->SetPlaceholder("Name");
    entry->SetBinding(ui::InputView::TextProperty, ui::Binding{"Name", ui::BindingMode::TwoWay});
    auto ask = std::make_shared<ui::Button>();
    ask->SetText("Ask");
    asked_ = ask->Clicked().Subscribe([this, page](const ui::ClickedArgs&) { Ask(page); });
    auto next = std::make_shared<ui::Button>();
    next->SetText("Next");
    opened_ = next->Clicked().Subscribe([page](const ui::ClickedArgs&) {
      auto second = std::make_shared<ui::ContentPage>();
      second->SetTitle("Second");
      page->GetNavigation().Push(second);
    });
    auto list = std::make_shared<ui::ListView>();
    list->SetItems({core::Value("one")});
    list->SetIsPullToRefreshEnabled(true);
    list->SetRefreshCommand(refreshCommand);
    stack->Add(save);
    stack->Add(entry);
    stack->Add(ask);
    stack->Add(next);
    stack->Add(list);
    page->SetContent(stack);
    page->SetBindingContext(viewModel);
    save->RegisterName("SaveButton");
    entry->RegisterName("NameEntry");
    ask->RegisterName("AskButton");
    list->RegisterName("Readings");
    SetMainPage(std::make_shared<ui::NavigationPage>(page));
  }

  std::shared_ptr<ui::testing::FakeViewModel> viewModel =
      std::make_shared<ui::testing::FakeViewModel>();
  std::shared_ptr<ui::testing::FakeCommand> saveCommand =
      std::make_shared<ui::testing::FakeCommand>();
  std::shared_ptr<ui::testing::FakeCommand> refreshCommand =
      std::make_shared<ui::testing::FakeCommand>();
  std::optional<bool> answer;
  std::shared_ptr<ui::StackLayout> stack = std::make_shared<ui::StackLayout>();
  static inline int cleanUps = 0;

  // What the app shows once some work has ended.
  void ShowLate() {
    auto late = std::make_shared<ui::Label>();
    late->SetText("Late");
    stack->Add(late);
    late->RegisterName("LateLabel");
  }
  void CleanUp() override { ++cleanUps; }

 private:
  void Ask(const std::shared_ptr<ui::ContentPage>& page) {
    question_ = page->DisplayAlert("Delete", "Sure?", "Yes", "No");
    question_->OnCompleted([this] { answer = question_->Result(); });
  }

  std::optional<async::Task<bool>> question_;
  core::Connection asked_;
  core::Connection opened_;
};

class TinyAppDelegate final : public ApplicationDelegate {
 public:
  bool DidFinishLaunching(Application& application, const LaunchOptions& options) override {
    app = std::make_shared<TinyApp>();
    LoadApplication(app);
    return ApplicationDelegate::DidFinishLaunching(application, options);
  }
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

  int Run(const std::string& script, const std::filesystem::path& screenshots = {}) {
    std::istringstream commands(script);
    DeviceRunner runner(device, folder.Path());
    runner.SetScreenshotFolder(screenshots);
    runner.SetTiming(timing);
    runner.SetWaitLimit(waitLimit);
    return runner.Run(commands, output, errors);
  }

  TinyApp& App() { return *dynamic_cast<TinyAppDelegate&>(*device.Delegate()).app; }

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
  EXPECT_EQ(App().viewModel->Get("Name"), core::Value("Ada Lovelace"));
  EXPECT_EQ(App().answer, true);

  const render::ImageSurface shot =
      render::ImageSurface::ReadPng((folder.Path() / "shot.png").string());
  EXPECT_EQ(shot.Width(), 320);
  EXPECT_EQ(shot.Height(), 480);
  // The typed name is drawn in the entry, below the bar.
  bool ink = false;
  for (int x = 0; x < 160 && !ink; ++x) {
    for (int y = 44; y < 200 && !ink; ++y) ink = shot.PixelAt(x, y).RedByte() < 100;
  }
  EXPECT_TRUE(ink);
}

TEST_F(ScreenCommandsTest, PullsAListAndGoesBackFromAPushedPage) {
  ASSERT_EQ(Run("launch\npull Readings\ntap-text Next\n"), 0) << errors.str();
  EXPECT_EQ(App().refreshCommand->executions.size(), 1u);
  auto& navigation = dynamic_cast<ui::NavigationPage&>(*App().MainPage());
  ASSERT_EQ(navigation.Stack().size(), 2u);
  ASSERT_EQ(Run("back\n"), 0) << errors.str();
  EXPECT_EQ(navigation.Stack().size(), 1u);
  EXPECT_EQ(Run("back\n"), 1) << "the root page has nothing to go back to";
}

TEST_F(ScreenCommandsTest, WritesAScreenshotAfterEveryStepWhenAskedTo) {
  const std::filesystem::path steps = folder.Path() / "steps";
  ASSERT_EQ(Run("# before launch there is no window\nwait\nlaunch\ntap-text Save\n", steps), 0)
      << errors.str();
  EXPECT_FALSE(std::filesystem::exists(steps / "step-001.png"));
  EXPECT_TRUE(std::filesystem::exists(steps / "step-002.png"));
  EXPECT_TRUE(std::filesystem::exists(steps / "step-003.png"));
  EXPECT_EQ(App().saveCommand->executions.size(), 1u);
}

TEST_F(ScreenCommandsTest, WaitsForWhatWorkOnAnotherThreadShowsAndTimesEachCommand) {
  ASSERT_EQ(Run("launch\n"), 0) << errors.str();
  std::thread worker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
  EXPECT_GE(std::stod(first.substr(5)), 40.0) << first;
  EXPECT_TRUE(second.ends_with(" ms: wait-for text Late")) << second;
}

TEST_F(ScreenCommandsTest, AWaitThatSeesNothingNamesTheShownPages) {
  waitLimit = core::TimeSpan::FromMilliseconds(50);
  EXPECT_EQ(Run("launch\nwait-for name Nowhere\n"), 1);
  EXPECT_EQ(errors.str(),
            "line 2: Nothing named 'Nowhere' was shown within 0.05 s; the shown pages: "
            "platform::ui::NavigationPage > Tiny.\n");
  for (const char* wrong : {"wait-for\n", "wait-for name\n", "wait-for label Late\n"}) {
    errors.str("");
    EXPECT_EQ(Run(wrong), 1) << wrong;
    EXPECT_EQ(errors.str(), "line 1: wait-for takes name NAME or text TEXT.\n") << wrong;
  }
}

TEST(DeviceEndTest, TheApplicationCleansUpWhenTheAppEnds) {
  tests::TempFolder folder;
  DeviceSettings settings;
  settings.Folder = folder.Path();
  const int before = TinyApp::cleanUps;
  {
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
  EXPECT_EQ(DeviceRunner(device).Run(commands, output, errors), 1);
  EXPECT_EQ(errors.str(), "line 1: No main page.\n");
  EXPECT_FALSE(device.IsRunning());
}

TEST_F(ScreenCommandsTest, ReportsScreenCommandsThatFindNothing) {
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
