#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/ios/app/Window.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/NavigationPage.h"
#include "tests/e2e/ShownChecks.h"
#include "tests/e2e/Transcript.h"
#include "tests/e2e/WalkRun.h"
#include "tests/platform/render/PixelProbe.h"
#include "tools/devserver/SiteHistory.h"
#include "util/NotificationActions.h"

namespace velkaro::e2e {
namespace {

const std::filesystem::path kFolder = VELKARO_E2E_FOLDER;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DemoPassword() {
  std::istringstream lines(Read(VELKARO_DEMO_ACCOUNT));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    return line.substr(line.find(':') + 1);
  }
  throw std::runtime_error("The demo account file names no user.");
}

// The one line a command printed, as JSON.
boost::json::object Printed(const Transcript& transcript, std::string_view step,
                            std::string_view command) {
  const auto found = transcript.Find(step, command);
  if (!found || found->Printed.size() != 1) {
    ADD_FAILURE() << "step " << step << ": " << command << " printed no single line";
    return {};
  }
  return boost::json::parse(found->Printed.front()).as_object();
}

bool HasAction(const boost::json::object& category, std::string_view identifier) {
  for (const auto& action : category.at("actions").as_array()) {
    if (action.as_object().at("identifier").as_string() == identifier) return true;
  }
  return false;
}

void CheckPush(const Transcript& transcript, const boost::json::object& push,
               const boost::json::object& state) {
  SCOPED_TRACE("push");
  const boost::json::object delivered = Printed(transcript, "push", "push ");
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(delivered.at("title"), push.at("aps").at("alert").at("title"));
  EXPECT_EQ(delivered.at("body"), "Heat alerts: 2\nSystem alerts: 5");
  const int64_t counts = push.at("heatAlerts").at("count").to_number<int64_t>() +
                         push.at("systemAlerts").at("count").to_number<int64_t>();
  EXPECT_EQ(delivered.at("badge"), boost::json::value(counts));

  const boost::json::object* category = nullptr;
  for (const auto& registered : state.at("categories").as_array()) {
    if (registered.at("identifier") == delivered.at("categoryIdentifier")) {
      category = &registered.as_object();
    }
  }
  ASSERT_NE(category, nullptr) << delivered.at("categoryIdentifier") << " is not the app's";
  EXPECT_TRUE(HasAction(*category, NotificationActions::Heat.Identifier));
  EXPECT_TRUE(HasAction(*category, NotificationActions::System.Identifier));
}

void CheckAcknowledgement(const WalkRun& walk, const boost::json::object& push) {
  SCOPED_TRACE("acknowledgement");
  std::istringstream lines(Read(walk.AcknowledgementFile()));
  std::vector<boost::json::value> received;
  for (std::string line; std::getline(lines, line);) received.push_back(boost::json::parse(line));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].at("installationId"), push.at("installationId"));
  EXPECT_EQ(received[0].at("body").at("Notifications"), push.at("scheduledNotificationIds"));
}

void CheckNoErrorReport(const boost::json::object& state) {
  for (const auto& record : state.at("telemetry").as_array()) {
    EXPECT_NE(record.at("type"), "error") << boost::json::serialize(record);
  }
}

// Upright, or on its side after an odd number of turns.
void CheckScreenshots(const WalkRun& walk, const Transcript& transcript) {
  platform::ui::Size window = platform::ios::Window::kDefaultSize;
  for (const Transcript::Command& command : transcript.Commands()) {
    if (command.Line.starts_with("step ")) continue;
    if (command.Line == "turn") window = {window.Height, window.Width};
    SCOPED_TRACE("line " + std::to_string(command.Number) + ": " + command.Line);
    ASSERT_FALSE(command.Screenshot.empty());
    const auto image =
        platform::render::ImageSurface::ReadPng(walk.ScreenshotFolder() / command.Screenshot);
    EXPECT_EQ(image.Width(), window.Width);
    EXPECT_EQ(image.Height(), window.Height);
  }
}

// The login page's logo is the app's image, not the placeholder of an image the program could not
// find: the middle of the logo's colour shows in the middle column under the bar.
void CheckImagesFound(const WalkRun& walk, const Transcript& transcript) {
  const auto login = transcript.Find("login", "wait-for name UserNameEntry");
  ASSERT_TRUE(login.has_value());
  const auto screen =
      platform::render::ImageSurface::ReadPng(walk.ScreenshotFolder() / login->Screenshot);
  const auto logo = platform::render::ImageSurface::ReadPng(VELKARO_APP_LOGO);
  const auto bar = static_cast<int>(platform::ui::NavigationPage::kBarHeight);
  EXPECT_TRUE(
      platform::render::testing::ColumnHas(screen, screen.Width() / 2, bar, bar + logo.Height(),
                                           logo.PixelAt(logo.Width() / 2, logo.Height() / 2)));
}

void CheckPasswordNowhere(const WalkRun& walk) {
  const std::string password = DemoPassword();
  EXPECT_EQ(walk.Output().find(password), std::string::npos) << "in the transcript";
  EXPECT_EQ(walk.Errors().find(password), std::string::npos) << "in the app's log";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(walk.DeviceFolder())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(Read(entry.path()).find(password), std::string::npos) << entry.path();
  }
}

// The screens the walk describes: a list of entities, an entity's details, its period tab, each
// of its chart tabs, each again on the device's side but the last day's, the menu's chart tabs
// and a subject's two level charts, with the chart and the labels each must have, so that a
// chart that lost its markers or columns does not pass as readable.
struct ShownStep {
  std::string_view Step;
  bool Chart;
  bool Markers;
  bool Columns;
};
constexpr ShownStep kShownSteps[] = {{"dashboard", false, false, false},
                                     {"detail", false, false, false},
                                     {"period", false, false, false},
                                     {"trend", true, true, false},
                                     {"trend-turned", true, true, false},
                                     {"month", true, false, true},
                                     {"day", true, false, true},
                                     {"day-turned", true, false, true},
                                     {"month-turned", true, false, true},
                                     {"temperature", true, true, false},
                                     {"temperature-turned", true, true, false},
                                     {"heat-chart", true, false, false},
                                     {"health-chart", true, false, false},
                                     {"level-trend", true, true, false},
                                     {"level-share", true, false, false}};

// The marker charts turned keep every marker text whole.
constexpr std::pair<std::string_view, std::string_view> kTurnedSteps[] = {
    {"trend", "trend-turned"}, {"temperature", "temperature-turned"}};

std::size_t CountOf(const boost::json::object& shown, std::string_view kind) {
  std::size_t count = 0;
  for (const auto& chart : shown.at("charts").as_array()) count += chart.at(kind).as_array().size();
  return count;
}

// Every screen the walk described: its charts readable, its dates inside the site's history,
// which began when the server started (at the earliest when the test did) and ends now.
void CheckShownScreens(const Transcript& transcript, platform::core::DateTime started) {
  const platform::core::DateTime first = devserver::SiteHistory(started).Start();
  const platform::core::DateTime last = platform::core::DateTime::UtcNow();
  for (const ShownStep& step : kShownSteps) {
    SCOPED_TRACE("step " + std::string(step.Step));
    const boost::json::object shown = Printed(transcript, step.Step, "shown");
    ASSERT_FALSE(shown.empty());
    CheckChartsReadable(shown);
    CheckLegendsBeside(shown);
    CheckColumnLabelsWithinColumns(shown);
    CheckDatesWithin(shown, first, last);
    EXPECT_EQ(!shown.at("charts").as_array().empty(), step.Chart);
    EXPECT_EQ(CountOf(shown, "markers") > 0, step.Markers);
    EXPECT_EQ(CountOf(shown, "columns") > 0, step.Columns);
  }
  for (const auto& [upright, turned] : kTurnedSteps) {
    SCOPED_TRACE("step " + std::string(turned));
    CheckSameMarkerTexts(Printed(transcript, upright, "shown"),
                         Printed(transcript, turned, "shown"));
  }
}

TEST(WalkTest, TheAppWalksThroughItsScreensAgainstTheServer) {
  const platform::core::DateTime started = platform::core::DateTime::UtcNow();
  WalkRun walk;
  walk.Run(kFolder / "walk.txt");
  ASSERT_EQ(walk.ExitCode(), 0) << walk.Errors() << walk.KeepLastScreenshot();
  EXPECT_EQ(walk.ServerExitCode(), 0) << "the server stops cleanly";

  const Transcript transcript(walk.Output());
  const boost::json::object push =
      boost::json::parse(Read(kFolder / "alert-push.json")).as_object();
  const boost::json::object state = Printed(transcript, "state", "dump");
  ASSERT_FALSE(state.empty());

  CheckPush(transcript, push, state);
  CheckAcknowledgement(walk, push);
  CheckNoErrorReport(state);
  CheckScreenshots(walk, transcript);
  CheckImagesFound(walk, transcript);
  CheckShownScreens(transcript, started);
  CheckPasswordNowhere(walk);
}

// The same walk against the same site history on a device at UTC and on one an hour east of it.
TEST(WalkTest, DatesWithAClockTimeShowInTheDevicesZone) {
  const std::string reference =
      platform::core::FormatDateTime(platform::core::DateTime::UtcNow(), "yyyy-MM-ddTHH:mm:ssZ",
                                     platform::core::Culture::Invariant());
  const auto walkIn = [&](const std::string& zone) {
    WalkRun walk({"--reference-time", reference});
    walk.Run(kFolder / "walk.txt", {"TZ=" + zone});
    EXPECT_EQ(walk.ExitCode(), 0) << zone << ": " << walk.Errors() << walk.KeepLastScreenshot();
    return Transcript(walk.Output());
  };
  const Transcript utc = walkIn("UTC0");
  const Transcript east = walkIn("<+01>-1");
  for (const std::string_view step : {"dashboard", "detail"}) {
    SCOPED_TRACE("step " + std::string(step));
    CheckClockTimesLater(Printed(utc, step, "shown"), Printed(east, step, "shown"), 1);
  }
}

// The rights come with the synchronisation, so the root page shows once it has ended, and
// only then: a second one would throw away the detail page and the chart the walk opens on it.
class SlowSyncWalkTest : public ::testing::TestWithParam<int> {};

TEST_P(SlowSyncWalkTest, KeepsThePagesTheUserOpened) {
  WalkRun walk({"--delay", "Operation29:" + std::to_string(GetParam())});
  walk.Run(kFolder / "walk.txt");
  // Every step of the walk holds: the detail page and its chart open, and back leads from them to
  // the dashboard.
  EXPECT_EQ(walk.ExitCode(), 0) << walk.Errors() << walk.KeepLastScreenshot();
}

INSTANTIATE_TEST_SUITE_P(DelayedRights, SlowSyncWalkTest, ::testing::Values(200, 2000, 20000),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "ms";
                         });

}  // namespace
}  // namespace velkaro::e2e
