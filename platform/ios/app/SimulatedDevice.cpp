/*
 * Plays the operating system's part for an app in the same process: it launches the app, moves it
 * between states, delivers pushes and reports everything as one dictionary. Calls into the app go
 * through OnMain, which posts them to the main loop and runs it until idle, so that an event's
 * follow-up work is done before the method returns. Notifications, badge and application state
 * live in process-wide objects, which the constructor resets and the destructor resets again, so
 * devices must follow one another and not overlap. A push may first pass through a child process
 * that rewrites its content.
 */
#include "platform/ios/app/SimulatedDevice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <sstream>
#include <thread>

#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "platform/i18n/BundleStrings.h"
#include "platform/ios/app/AppLogCapture.h"
#include "platform/ios/app/Application.h"
#include "platform/ios/app/Connectivity.h"
#include "platform/ios/app/NotificationCenter.h"
#include "platform/ios/app/ScannerKit.h"
#include "platform/ios/app/ShiftedClock.h"
#include "platform/ios/app/WebBrowser.h"
#include "platform/ios/common/ChildProcess.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/UserDefaults.h"
#include "platform/telemetry/JsonLinesSink.h"
#include "platform/telemetry/MemoryRecorder.h"
#include "platform/telemetry/Telemetry.h"
#include "platform/ui/Application.h"

namespace platform::ios {

namespace {

const char* StateText(ApplicationState state) {
  switch (state) {
    case ApplicationState::Active:
      return "active";
    case ApplicationState::Inactive:
      return "inactive";
    case ApplicationState::Background:
      return "background";
  }
  // Reached only by a value outside the enumerators.
  return "inactive";
}

const char* FetchResultText(BackgroundFetchResult result) {
  switch (result) {
    case BackgroundFetchResult::NewData:
      return "newData";
    case BackgroundFetchResult::NoData:
      return "noData";
    case BackgroundFetchResult::Failed:
      return "failed";
  }
  return "failed";
}

// The Z is a quoted literal and nothing is converted here, so the date must already be in UTC.
std::string UtcText(const core::DateTime& date) {
  return core::FormatDateTime(date, "yyyy-MM-dd'T'HH:mm:ss.fff'Z'", core::Culture::Invariant());
}

PlatformArray Texts(const std::vector<std::string>& texts) {
  return PlatformArray(texts.begin(), texts.end());
}

PlatformDictionary CategoryValue(const NotificationCategory& category) {
  PlatformArray actions;
  for (const NotificationAction& action : category.Actions) {
    actions.emplace_back(PlatformDictionary{
        {"identifier", action.Identifier}, {"title", action.Title}, {"options", action.Options}});
  }
  return PlatformDictionary{{"identifier", category.Identifier},
                            {"actions", std::move(actions)},
                            {"intentIdentifiers", Texts(category.IntentIdentifiers)},
                            {"options", category.Options}};
}

// The message of a system log line as another process wrote it to standard error
// ("2026-03-01 08:30:00.000 program[42] message"); other lines stay as they are.
std::string LogMessage(const std::string& line) {
  const auto digitsAt = [&](std::size_t at, std::size_t count) {
    if (line.size() < at + count) return false;
    for (std::size_t i = at; i < at + count; ++i) {
      if (line[i] < '0' || line[i] > '9') return false;
    }
    return true;
  };
  // Each digit check proves the line long enough for the separator tested after it: at worst that
  // index equals the size, where std::string yields a null character and the comparison fails.
  if (!(digitsAt(0, 4) && line[4] == '-' && digitsAt(5, 2) && line[7] == '-' && digitsAt(8, 2) &&
        line[10] == ' ' && digitsAt(11, 2) && line[13] == ':' && digitsAt(14, 2) &&
        line[16] == ':' && digitsAt(17, 2) && line[19] == '.' && digitsAt(20, 3) &&
        line[23] == ' ')) {
    return line;
  }
  // Both searches start at 24, past the time and its space. In the example above the bracket opens
  // at 31 and closes at 34, the digits are the two characters from 32, and the message starts at
  // 36.
  const std::size_t end = line.find("] ", 24);
  const std::size_t open = line.find('[', 24);
  // A space ahead of the bracket means that it belongs to the message and not to a program name,
  // so the line stays whole.
  if (end == std::string::npos || open == std::string::npos || open > end ||
      line.find(' ', 24) < open || !digitsAt(open + 1, end - open - 1)) {
    return line;
  }
  return line.substr(end + 2);
}

}  // namespace

SimulatedDevice::SimulatedDevice(DelegateFactory factory, DeviceSettings settings)
    : factory_(std::move(factory)),
      settings_(std::move(settings)),
      telemetry_(std::make_shared<telemetry::MemoryRecorder>()) {
  // Checked before any process-wide state is touched, because a constructor that throws gets no
  // destructor call to undo its changes.
  if (!factory_) throw core::ArgumentMissingError("factory");
  if (!settings_.Folder.empty()) DeviceFolders::SetRoot(settings_.Folder);
  // These objects outlive a device, so what an earlier one left in them is cleared before the app
  // can see it.
  Application::Shared().Reset();
  NotificationCenter::Current().Reset();
  WebBrowser::Reset();
  ScannerKit::Shared().Reset();
  telemetry::Telemetry::Instance().AddSink(telemetry_);
  appLog_ = AppLogCapture::Install(locator::LogManager::Instance());
}

SimulatedDevice::~SimulatedDevice() {
  // On another thread the app's clean-up is skipped, since WaitUntilIdle and OnMain would throw
  // there. An exception that escaped this destructor would end the process, hence the catch around
  // the whole block.
  if (async::MainLoop::IsMainThread()) {
    try {
      // Work already queued finishes before the app is told to clean up.
      WaitUntilIdle();
      if (delegate_) {
        if (const auto application = delegate_->MainWindow().LoadedApplication()) {
          OnMain([&application] { application->CleanUp(); });
        }
      }
    } catch (...) {
      // The process ends either way, as the system ends an app that fails on its way out.
      const std::exception_ptr caught = std::current_exception();
      std::fprintf(stderr, "The app failed as it ended: %s: %s\n",
                   core::DescribeCaught(caught).c_str(), core::MessageOf(caught).c_str());
    }
  }
  telemetry::Telemetry::Instance().RemoveSink(telemetry_);
  appLog_->Uninstall();
  // The centre shares ownership of its delegate, so this also lets go of the app's object.
  NotificationCenter::Current().Reset();
  Application::Shared().Reset();
  core::SetCurrentClock(nullptr);
  core::SetLocalTimeZone(nullptr);
  // Reset only if this device set a language; otherwise the process's own preference was never
  // changed.
  if (preferredLanguage_) i18n::BundleStrings::ResetPreferredLanguages();
  DeviceInfo::SetSystemVersion(DeviceInfo::DefaultSystemVersion);
  if (!settings_.Folder.empty()) DeviceFolders::SetRoot(std::nullopt);
}

void SimulatedDevice::OnMain(const std::function<void()>& action) {
  if (!async::MainLoop::IsMainThread()) {
    throw core::InvalidOperationError("The device is driven from the main thread.");
  }
  // What the app's callback throws fails the event, rather than leaving the loop's handler to
  // report it while the event looks done.
  std::exception_ptr failure;
  // Capturing the locals by reference works because the loop is run below, before they go out of
  // scope.
  async::MainLoop::Instance().Post([&action, &failure] {
    try {
      action();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  async::MainLoop::Instance().RunUntilIdle();
  // Thrown only once the loop is idle, so work that the action had queued before it failed has
  // still run.
  if (failure) std::rethrow_exception(failure);
}

void SimulatedDevice::WaitUntilIdle() {
  if (!async::MainLoop::IsMainThread()) {
    throw core::InvalidOperationError("The device is driven from the main thread.");
  }
  async::MainLoop::Instance().RunUntilIdle();
}

// Gives back the app's own answer to the launch. An answer of false does not stop the app: it
// stays launched and is activated all the same. Only an exception, or a factory that makes no
// delegate, undoes the launch.
bool SimulatedDevice::Launch(std::optional<LocalNotification> notification) {
  // What was queued before the launch is written before the count is taken.
  telemetry::Telemetry::Instance().Flush();
  // The mark is taken before the check for a running app, so launching again also moves it. With
  // 40 records so far, TelemetrySinceLaunch later drops the first 40.
  launchRecords_ = telemetry_->Count();
  if (IsRunning()) return true;
  bool answer = false;
  // An app whose launch failed is not running.
  struct StopOnFailure {
    // A reference to the member itself, so the destructor clears delegate_ when OnMain throws past
    // this scope.
    std::shared_ptr<ApplicationDelegate>& Delegate;
    bool Launched = false;
    ~StopOnFailure() {
      if (!Launched) Delegate.reset();
    }
  } stop{delegate_};
  OnMain([&] {
    delegate_ = factory_();
    if (!delegate_) throw core::InvalidOperationError("The app made no delegate.");
    delegate_->MainWindow().SetScreenSize(settings_.ScreenSize);
    Application& application = Application::Shared();
    // The app finds itself inactive during its launch callback; Activate makes it active
    // afterwards.
    application.SetState(ApplicationState::Inactive);
    LaunchOptions options;
    if (notification) options.Set(std::string(LaunchOptions::LocalNotificationKey), *notification);
    answer = delegate_->DidFinishLaunching(application, options);
  });
  // Set before Activate, so an exception from DidBecomeActive reaches the caller but leaves the
  // app launched.
  stop.Launched = true;
  Activate();
  return answer;
}

std::vector<telemetry::TelemetryRecord> SimulatedDevice::TelemetrySinceLaunch() const {
  std::vector<telemetry::TelemetryRecord> records = telemetry_->Records();
  // Capped at the size, as erasing past the end would be undefined should the recorder hold fewer
  // records than at launch.
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(launchRecords_, records.size())));
  return records;
}

void SimulatedDevice::Activate() {
  if (!IsRunning()) return;
  OnMain([this] {
    // The state changes before the callback, here as in the methods below, so the app reads the
    // new state while it handles the event.
    Application::Shared().SetState(ApplicationState::Active);
    delegate_->DidBecomeActive(Application::Shared());
  });
}

void SimulatedDevice::MoveToBackground() {
  if (!IsRunning()) return;
  OnMain([this] {
    Application::Shared().SetState(ApplicationState::Background);
    delegate_->DidEnterBackground(Application::Shared());
  });
}

// Passes through inactive on the way: the app first hears that it will enter the foreground, and
// Activate then reports it active.
void SimulatedDevice::ReturnToForeground() {
  if (!IsRunning()) return;
  OnMain([this] {
    Application::Shared().SetState(ApplicationState::Inactive);
    delegate_->WillEnterForeground(Application::Shared());
  });
  Activate();
}

// Starts a fetch and waits for the app's completion up to the time limit. A fetch that never
// completes is still recorded, with an empty result; an app that is not running gives an empty
// record that is not kept.
FetchRecord SimulatedDevice::PerformBackgroundFetch() {
  FetchRecord record;
  if (!IsRunning()) return record;
  struct Completion {
    std::mutex mutex;
    std::optional<BackgroundFetchResult> result;
  };
  // Shared with the callback, because the app may call it after the limit, when this method has
  // returned. The mutex lets that call come from another thread.
  const auto completion = std::make_shared<Completion>();
  OnMain([&] {
    const core::TimeSpan start = core::CurrentClock()->Monotonic();
    delegate_->PerformFetch(Application::Shared(), [completion](BackgroundFetchResult result) {
      std::lock_guard lock(completion->mutex);
      // The first answer counts; later calls are ignored.
      if (!completion->result) completion->result = result;
    });
    // Covers only the call to PerformFetch itself, the time the app held the main thread before
    // returning. The wait for the result is not part of it.
    record.MainThreadBlocked = core::CurrentClock()->Monotonic() - start;
  });
  // Ten ticks make a microsecond, so a limit of 30 seconds is 300,000,000 ticks or 30,000,000
  // microseconds. The steady clock is used, so setting the device's time does not move the
  // deadline.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(settings_.FetchTimeLimit.Ticks() / 10);
  while (true) {
    // This is the main thread, so work the app posts to the loop on its way to the completion runs
    // only if the loop is run here. It happens at least once, even with a limit of zero.
    async::MainLoop::Instance().RunUntilIdle();
    {
      std::lock_guard lock(completion->mutex);
      record.Result = completion->result;
    }
    if (record.Result || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  fetches_.push_back(record);
  return record;
}

void SimulatedDevice::DeliverDeviceToken(std::vector<uint8_t> token) {
  if (!IsRunning()) return;
  OnMain([&] { delegate_->DidRegisterForRemoteNotifications(Application::Shared(), token); });
}

// Gives the content as the service rewrote it, or nothing when the run fails or its output cannot
// be read. ExtensionProgram must be set, which DeliverPush tests before calling.
std::optional<NotificationContent> SimulatedDevice::RunExtension(const std::string& push) {
  // The service reads the app group of this device's folder.
  std::vector<std::string> environment{"VELKARO_DEVICE_DIR=" + DeviceFolders::Root().string()};
  // The service is a process of its own and does not see the language set in this one, so it is
  // handed over in the environment.
  if (preferredLanguage_)
    environment.push_back("VELKARO_PREFERRED_LANGUAGES=" + *preferredLanguage_);
  const ChildProcessResult run =
      RunChildProcess(*settings_.ExtensionProgram, settings_.ExtensionArguments, push,
                      settings_.ExtensionTimeLimit, environment);
  // Logged before the exit code is looked at, so the lines of a failed run are kept too.
  std::istringstream errors(run.Errors);
  for (std::string line; std::getline(errors, line);) extensionLog_.push_back(LogMessage(line));
  if (!run.ExitCode || *run.ExitCode != 0) return std::nullopt;
  // Read as the service wrote it: a number kept as its text keeps it. The content holds the push
  // one level down, in its user info.
  const std::optional<PlatformValue> output = ParseJson(run.Output, JsonDepthLimit + 1);
  if (!output) return std::nullopt;
  return NotificationContent::FromDeliveredValue(*output);
}

// Records the push as delivered and then tells the app in the way its state calls for. Without a
// running app the notification and the badge are still set, and no callback is made.
NotificationContent SimulatedDevice::DeliverPush(const PlatformDictionary& push,
                                                 const std::optional<std::string>& asSent) {
  NotificationContent content = NotificationContent::FromPush(push);
  if (NotificationContent::IsMutable(push) && settings_.ExtensionProgram) {
    // As the system does, a failing service leaves the push as it came.
    if (std::optional<NotificationContent> rewritten =
            RunExtension(asSent ? *asSent : SerializeJson(PlatformValue(push)))) {
      content = *rewritten;
    }
  }
  const Notification notification{core::DateTime::UtcNow(),
                                  NotificationRequest::WithNewIdentifier(content)};
  NotificationCenter::Current().AddDelivered(notification);
  // Set before the callbacks, so the app reads the new number there. Content without a badge
  // leaves the old number standing.
  if (content.Badge) Application::Shared().SetBadgeNumber(*content.Badge);
  if (!IsRunning()) return content;
  // An active app hears through the notification centre's delegate, if it has set one; an inactive
  // or background app hears through its application delegate. The answers given to both
  // completions are dropped.
  if (Application::Shared().State() == ApplicationState::Active) {
    if (const auto delegate = NotificationCenter::Current().Delegate()) {
      OnMain([&] {
        delegate->WillPresentNotification(NotificationCenter::Current(), notification, [](int) {});
      });
    }
  } else {
    OnMain([&] {
      delegate_->DidReceiveRemoteNotification(Application::Shared(), content.UserInfo,
                                              [](BackgroundFetchResult) {});
    });
  }
  return content;
}

// Acts on the notification delivered last and returns false only when there is none. An action
// that the category does not list still reaches the delegate, without bringing the app forward.
bool SimulatedDevice::ChooseAction(std::string_view actionIdentifier) {
  const std::vector<Notification> delivered =
      NotificationCenter::Current().DeliveredNotifications();
  if (delivered.empty()) return false;
  // A copy, because the centre's entry is removed next while the response still needs its content.
  const Notification notification = delivered.back();
  NotificationCenter::Current().RemoveDeliveredNotification(notification.Request.Identifier);
  const std::optional<NotificationCategory> category =
      NotificationCenter::Current().CategoryFor(notification.Request.Content.CategoryIdentifier);
  if (actionIdentifier == NotificationResponse::DismissActionIdentifier) {
    // Only categories that ask for it hear of a dismissal.
    const bool reported =
        category && (category->Options & NotificationCategory::OptionCustomDismissAction) != 0;
    // The notification is gone, which counts as success, but the app is neither started nor told.
    if (!reported) return true;
  }
  bool foreground = actionIdentifier == NotificationResponse::DefaultActionIdentifier;
  if (category) {
    for (const NotificationAction& action : category->Actions) {
      if (action.Identifier == actionIdentifier) {
        // An action whose options are 4 has the foreground bit and brings the app forward; one
        // with options 0 is handled where the app is.
        foreground = (action.Options & NotificationAction::OptionForeground) != 0;
      }
    }
  }
  // An app that is not running is launched for any action, and so ends up active even without the
  // foreground option.
  if (!IsRunning()) {
    Launch();
  } else if (foreground && Application::Shared().State() != ApplicationState::Active) {
    ReturnToForeground();
  }
  // Fetched only now, because an app just launched may have set its delegate during the launch.
  if (const auto delegate = NotificationCenter::Current().Delegate()) {
    const NotificationResponse response{std::string(actionIdentifier), notification};
    OnMain([&] {
      delegate->DidReceiveNotificationResponse(NotificationCenter::Current(), response, [] {});
    });
  }
  return true;
}

// Goes through the loop, so that what the app queues in answer to the change has run when this
// returns.
void SimulatedDevice::SetConnected(bool connected) {
  OnMain([connected] { Connectivity::Current().SetConnected(connected); });
}

// Built on a new system clock and not on the current one, so a second call replaces the earlier
// shift instead of adding to it.
void SimulatedDevice::SetClock(core::DateTime utc) {
  core::SetCurrentClock(std::make_shared<ShiftedClock>(utc.ToUniversalTime().Ticks(),
                                                       std::make_shared<core::SystemClock>()));
}

void SimulatedDevice::SetTimeZone(std::string_view rule) {
  core::SetLocalTimeZone(rule == "UTC" ? core::TimeZone::Utc()
                                       : core::TimeZone::FromPosixRule(rule));
}

void SimulatedDevice::SetSystemVersion(SystemVersion version) {
  DeviceInfo::SetSystemVersion(version);
}

void SimulatedDevice::SetPlatformName(std::string name) {
  DeviceInfo::SetPlatformName(std::move(name));
}

// Kept besides being set, for two later uses: RunExtension hands it to the service, and the
// destructor sees from it that the preference needs resetting.
void SimulatedDevice::SetPreferredLanguage(std::string language) {
  i18n::BundleStrings::SetPreferredLanguages({language});
  preferredLanguage_ = std::move(language);
}

// The service's lines follow all of the device's own; the two are not merged by time.
std::vector<std::string> SimulatedDevice::LogLines() const {
  std::vector<std::string> lines = log_.Lines();
  lines.insert(lines.end(), extensionLog_.begin(), extensionLog_.end());
  return lines;
}

std::vector<std::string> SimulatedDevice::AppLogLines() const { return appLog_->Lines(); }

// Gathers the report from the process-wide objects and this device's own records. It only reads
// them, apart from flushing telemetry.
PlatformDictionary SimulatedDevice::State() const {
  const Application& application = Application::Shared();
  const NotificationCenter& center = NotificationCenter::Current();
  PlatformDictionary state;
  state.Set("running", IsRunning());
  // The application object keeps a state even when no app runs, so that case is given its own
  // word.
  state.Set("state", IsRunning() ? StateText(application.State()) : "notRunning");
  state.Set("badge", application.BadgeNumber());
  PlatformArray badgeWrites;
  for (const int64_t badge : application.BadgeWrites()) badgeWrites.emplace_back(badge);
  state.Set("badgeWrites", std::move(badgeWrites));
  const std::optional<double> interval = application.MinimumBackgroundFetchInterval();
  state.Set("minimumBackgroundFetchInterval",
            interval ? PlatformValue(*interval) : PlatformValue(nullptr));
  state.Set("remoteNotificationRegistrations", application.RemoteNotificationRegistrations());
  PlatformArray requests;
  for (const int options : center.AuthorizationRequests()) requests.emplace_back(options);
  state.Set("authorizationRequests", std::move(requests));

  // Through the platform's values, so that a number of a push kept as its text is shown as it
  // came.
  PlatformArray delivered;
  for (const Notification& notification : center.DeliveredNotifications()) {
    PlatformDictionary entry = notification.Request.Content.ToDeliveredValue();
    entry.Set("identifier", notification.Request.Identifier);
    entry.Set("date", UtcText(notification.Date));
    delivered.emplace_back(std::move(entry));
  }
  state.Set("deliveredNotifications", std::move(delivered));
  PlatformArray categories;
  for (const NotificationCategory& category : center.NotificationCategories()) {
    categories.emplace_back(CategoryValue(category));
  }
  state.Set("categories", std::move(categories));

  if (!settings_.SuiteName.empty()) {
    state.Set("suite", UserDefaults(settings_.SuiteName).DictionaryRepresentation());
  }

  // Records still queued would be missing from the list read below.
  telemetry::Telemetry::Instance().Flush();
  PlatformArray records;
  for (const telemetry::TelemetryRecord& record : telemetry_->Records()) {
    // Each record takes the way through its JSON line, so it shows here in the form that
    // JsonLinesSink gives it. A line that did not parse would throw from value().
    records.push_back(ParseJson(telemetry::JsonLinesSink::ToJsonLine(record)).value());
  }
  state.Set("telemetry", std::move(records));
  state.Set("log", Texts(LogLines()));
  state.Set("appLog", Texts(AppLogLines()));

  PlatformArray fetches;
  for (const FetchRecord& fetch : fetches_) {
    fetches.emplace_back(PlatformDictionary{
        {"result",
         fetch.Result ? PlatformValue(FetchResultText(*fetch.Result)) : PlatformValue(nullptr)},
        {"mainThreadBlockedMilliseconds", fetch.MainThreadBlocked.TotalMilliseconds()}});
  }
  state.Set("fetches", std::move(fetches));
  state.Set("connected", Connectivity::Current().IsConnected());
  state.Set("systemVersion", DeviceInfo::CurrentSystemVersion().Text());
  state.Set("platformName", DeviceInfo::PlatformName());
  state.Set("clock", UtcText(core::DateTime::UtcNow()));
  state.Set("openedUrls", Texts(WebBrowser::OpenedUrls()));
  return state;
}

}  // namespace platform::ios
