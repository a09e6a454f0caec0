/*
 * Starts the app and answers the system's callbacks for its life cycle, background fetches and
 * notifications. Launching sets up texts, toolkit, telemetry, services and database in a fixed
 * order, then creates the main application object and handles the launch options. Local and remote
 * notifications both end in HandleNotificationAction, which passes a known target to that object's
 * command and drops everything else until the object exists. Coming to the foreground starts a
 * synchronisation if a workspace entry can be read. Work started here without an awaiting caller
 * catches its own failures.
 */
#include "shell/AppDelegate.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/UnobservedTaskError.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/dialogs/DialogService.h"
#include "platform/i18n/UiCulture.h"
#include "platform/ios/app/Application.h"
#include "platform/ios/app/DeviceInfo.h"
#include "platform/ios/app/NotificationCenter.h"
#include "platform/locator/Locator.h"
#include "platform/rx/TaskObservables.h"
#include "platform/rx/Unit.h"
#include "platform/telemetry/Telemetry.h"
#include "platform/ui/Toolkit.h"
#include "resources/TextResourceSet1.h"
#include "server/AsyncOperationsService.h"
#include "server/IBackgroundWorkService.h"
#include "server/ShellStateService.h"
#include "server/SyncCoordinator.h"
#include "server/database/LocalDatabase.h"
#include "server/records/WorkspaceInfo.h"
#include "settings/AppObjectCache.h"
#include "settings/IKeyValueStore.h"
#include "settings/MigratingKeyValueStore.h"
#include "settings/SharedAsyncService.h"
#include "settings/SharedDefaultsStore.h"
#include "shell/AppConfiguration.h"
#include "shell/AppRenderers.h"
#include "shell/AppearanceConfigurator.h"
#include "shell/MainApplication.h"
#include "shell/NotificationCategories.h"
#include "shell/NotificationDelegate.h"
#include "shell/PlatformSettingsService.h"
#include "shell/ServiceRegistry.h"
#include "util/INotificationTargetSource.h"
#include "util/NotificationActions.h"

namespace velkaro {

namespace {

using platform::ios::DeviceInfo;
using platform::ios::NotificationCenter;
using platform::locator::Locator;
using platform::telemetry::Telemetry;

// Alert, badge and sound, in every registration form.
constexpr int kNotificationTypes = platform::ios::AuthorizationOptions::Badge |
                                   platform::ios::AuthorizationOptions::Sound |
                                   platform::ios::AuthorizationOptions::Alert;

// The logger is looked up on the first call and then reused, so the locator is not touched during
// static initialisation.
std::shared_ptr<platform::locator::Logger> AppDelegateLog() {
  static const std::shared_ptr<platform::locator::Logger> logger =
      Locator::Current().GetLogger<AppDelegate>();
  return logger;
}

// Tells a std::exception from any other thrown object by rethrowing it, as an exception_ptr does
// not show its type otherwise. A stored std::runtime_error gives true, a thrown int 42 gives
// false. The pointer must not be null, since rethrowing a null one is undefined.
bool IsException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The overlay stays until the synchronisation has ended; a failed one also hides whatever
// overlay is shown.
platform::async::Task<> SyncUnderOverlay() {
  auto& dialogs = platform::dialogs::DialogService::Instance();
  const platform::rx::Disposable overlay = dialogs.ShowLoading();
  try {
    const auto coordinator = Locator::Current().GetRequiredService<SyncCoordinator>();
    // Only the end of the command matters here; its result is dropped on purpose.
    static_cast<void>(co_await coordinator->SyncCommand()->Execute().Start().ResumeOffMain());
  } catch (...) {
    // The error ends here because CheckForegroundSync detaches this task and nobody awaits it.
    dialogs.HideLoading();
  }
  // Reached after success and failure alike, since the handler above does not rethrow.
  overlay.Dispose();
}

// Takes the token by value, so the coroutine owns the text for as long as it is suspended.
// SendDeviceToken discards the task, which makes the warning below the only trace of a failed
// registration; the token itself is not part of its message.
platform::async::Task<> UpdateDevice(std::string token) {
  try {
    const auto registration = Locator::Current().GetRequiredService<AsyncOperationsService>();
    co_await registration
        ->UpdateDeviceAsync(std::string(AppDelegate::DeviceTokenKind), std::move(token),
                            AppDelegate::DeviceTokenNumber)
        .ResumeOffMain();
  } catch (...) {
    AppDelegateLog()->Warn(std::current_exception(), "The device token could not be registered.");
  }
}

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::DidFinishLaunching(platform::ios::Application& application,
                                     const platform::ios::LaunchOptions& options) {
  // Before anything looks a text up: the app's texts follow the device's language. The three
  // tables come from one inventory, so one table's languages are those of all three.
  platform::i18n::InitializeUiCulture(TextResourceSet1::TextCatalog());
  platform::ui::Toolkit::Init();
  platform::ui::Toolkit::InitImageLoading(true);
  // Comes before the two subscriptions below, because both reporters send what they get through
  // this telemetry instance.
  Telemetry::Instance().Start(AppConfiguration::AnalyticsSecret(*AppConfiguration::Load()),
                              platform::telemetry::TelemetryKinds::Analytics |
                                  platform::telemetry::TelemetryKinds::Crashes);
  unhandledReporter_ = platform::async::UnhandledError().Subscribe(&UnhandledExceptionReporter);
  unobservedReporter_ = platform::async::UnobservedTaskError().Subscribe(&UnobservedTaskReporter);
  platform::ui::Toolkit::InitCharts();
  // Right after the toolkit's own: a later registration for a control replaces an earlier one.
  AppRenderers::Register();
  // Must come before the common registrations: the key-value store registered here is the one the
  // registry is meant to keep.
  RegisterPlatformServices();
  ServiceRegistry::Instance().RegisterServices();
  AppearanceConfigurator::Apply();
  LocalDatabase::InitializeDatabase();
  platform::ui::Toolkit::InitDrawing();
  Telemetry::Instance().TrackEvent(std::string(AppStartEventName));
  applicationInstance_ = MainApplication::Create();
  // The main application object also serves as the notification target source, so it can be
  // registered only once it has been created.
  Locator::Current().RegisterConstant<INotificationTargetSource>(applicationInstance_);
  LoadApplication(applicationInstance_);
  ConfigureBackgroundFetch();
  // Needs applicationInstance_ to be set: a notification that launched the app would otherwise be
  // dropped in HandleNotificationAction.
  HandleLaunchOptions(application, options);
  return ApplicationDelegate::DidFinishLaunching(application, options);
}

void AppDelegate::RegisterPlatformServices() {
  Locator& locator = Locator::Current();
  locator.RegisterConstant<IntPropertyHolder>(std::make_shared<IntPropertyHolder>());
  // shared_from_this requires that a shared_ptr already owns this delegate; without one it throws
  // std::bad_weak_ptr.
  locator.RegisterConstant<AppDelegate>(shared_from_this());
  // One object behind both seams.
  const auto platformSettings = std::make_shared<PlatformSettingsService>();
  locator.RegisterConstant<INotificationOptions>(platformSettings);
  locator.RegisterConstant<IFormActionService>(platformSettings);
  // The shared store first, so the registry keeps it; the older store's values move into it.
  locator.RegisterLazy<IKeyValueStore>([]() -> std::shared_ptr<IKeyValueStore> {
    // Built when the store is first asked for, not at registration, because the constructor of
    // SharedAsyncService may have to set up the object cache.
    return std::make_shared<MigratingKeyValueStore>(
        std::make_shared<SharedDefaultsStore>(),
        std::vector<std::shared_ptr<IKeyValueStore>>{std::make_shared<SharedAsyncService>()});
  });
}

// Sends a std::exception as an error. Any other thrown object, such as an int, has no exception to
// report, so it becomes an event carrying the sender and a description of the object.
void AppDelegate::UnhandledExceptionReporter(const platform::async::UnhandledErrorArgs& args) {
  if (IsException(args.Error)) {
    Telemetry::Instance().TrackError(args.Error);
    return;
  }
  Telemetry::Instance().TrackEvent(
      std::string(UnhandledObjectEventName),
      {{std::string(SenderTypeKey), args.Sender},
       {std::string(ObjectTypeKey), platform::core::DescribeCaught(args.Error)}});
}

void AppDelegate::UnobservedTaskReporter(const platform::async::UnobservedTaskErrorArgs& args) {
  // The original error travels as the inner error of one with a fixed message, which sets these
  // reports apart from those of UnhandledExceptionReporter.
  Telemetry::Instance().TrackError(std::make_exception_ptr(platform::core::Error(
      std::string(UnobservedTaskMessage), std::make_exception_ptr(args.Error))));
}

void AppDelegate::DidBecomeActive(platform::ios::Application& application) {
  ClearNotifications(application);
  ApplicationDelegate::DidBecomeActive(application);
}

// Runs before DidBecomeActive when the app returns from the background, so the notifications are
// cleared twice on that path; clearing again changes nothing.
void AppDelegate::WillEnterForeground(platform::ios::Application& application) {
  SetInForeground(true);
  ClearNotifications(application);
  CheckForegroundSync();
}

void AppDelegate::CheckForegroundSync() {
  // The secure store below is reached through the object cache, which has to be set up before its
  // first use.
  AppObjectCache::EnsureInitialized();
  auto read = platform::cache::ObjectCache::Secure().Get<WorkspaceInfo>(
      std::string(ShellStateService::WorkspaceEntry));
  // A missing or unreadable entry is no open workspace: nothing to do.
  foregroundCheck_ = platform::rx::FromTask(std::move(read))
                         .Subscribe(
                             [](const WorkspaceInfo&) {
                               // The entry's content is not looked at: that it could be read is
                               // the whole condition. The synchronisation then runs on its own,
                               // and its failures end inside SyncUnderOverlay.
                               platform::async::Detach(SyncUnderOverlay(), "ForegroundSync");
                             },
                             [](const std::exception_ptr&) {});
}

void AppDelegate::DidEnterBackground(platform::ios::Application&) { SetInForeground(false); }

// Waits for the background work for at most backgroundFetchWait_. Finishing, running out of time
// and failing all lead to the completion call at the end, which the system expects after every
// fetch.
void AppDelegate::PerformFetch(platform::ios::Application&, FetchCompletion completion) {
  // Covers the service lookup as well as the work, since an error leaving this block would skip
  // the completion call.
  try {
    AppDelegateLog()->Info("Background fetch started.");
    const auto work = Locator::Current().GetRequiredService<IBackgroundWorkService>();
    // False means that the time ran out, not that the work failed; a failure arrives as an
    // exception.
    if (platform::async::WaitFor(work->RunAsync(), backgroundFetchWait_)) {
      AppDelegateLog()->Info("Background fetch finished.");
    } else {
      AppDelegateLog()->Warn("Background fetch did not finish in time; it goes on unawaited.");
    }
  } catch (...) {
    AppDelegateLog()->Warn(std::current_exception(), "Background fetch failed.");
  }
  // New data in every case: the answer only steers how often the system asks again.
  if (completion) completion(platform::ios::BackgroundFetchResult::NewData);
}

void AppDelegate::DidRegisterForRemoteNotifications(platform::ios::Application&,
                                                    const std::vector<uint8_t>& deviceToken) {
  SendDeviceToken(deviceToken);
}

void AppDelegate::SendDeviceToken(const std::vector<uint8_t>& deviceToken) {
  // The lambda copies the bytes, as the caller's vector may be gone by the time a pool thread runs
  // it. The returned task can be dropped because UpdateDevice handles its own errors.
  static_cast<void>(platform::async::RunOnThreadPool(
      [token = deviceToken] { return UpdateDevice(DeviceTokenText(token)); }));
}

// Writes each byte as exactly two lowercase hex digits, in order. The bytes 0x0a and 0xff give
// first "0a", then "0aff"; without the zero padding the first would shrink to "a" and the text
// would be ambiguous. An empty token gives an empty text.
std::string AppDelegate::DeviceTokenText(const std::vector<uint8_t>& deviceToken) {
  std::string text;
  for (const uint8_t byte : deviceToken) text = fmt::format("{}{:02x}", text, byte);
  return text;
}

// Unlike a remote notification, a local one is acted on even while the app is active.
void AppDelegate::DidReceiveLocalNotification(
    platform::ios::Application& application, const platform::ios::LocalNotification& notification) {
  ClearNotifications(application);
  HandleLocalNotification(&notification);
}

void AppDelegate::DidReceiveRemoteNotification(platform::ios::Application& application,
                                               const platform::ios::PlatformDictionary& userInfo,
                                               FetchCompletion completion) {
  // The state is read at the moment of delivery: only an app that is not active follows the
  // notification's target.
  ProcessRemoteNotification(userInfo,
                            application.State() == platform::ios::ApplicationState::Active);
  if (completion) completion(platform::ios::BackgroundFetchResult::NewData);
}

void AppDelegate::DidReceiveRemoteNotificationWithoutCompletion(
    platform::ios::Application&, const platform::ios::PlatformDictionary& userInfo) {
  // Passing false lets the target be followed whatever state the app is in.
  ProcessRemoteNotification(userInfo, false);
}

// The system's default interval is never, so PerformFetch would not be called without this. The
// value is a minimum; the system picks the actual times.
void AppDelegate::ConfigureBackgroundFetch() {
  platform::ios::Application::Shared().SetMinimumBackgroundFetchInterval(
      BackgroundFetchIntervalSeconds);
}

// Clears what was delivered and also what is still scheduled, so a local notification planned for
// later does not outlast a launch or a return to the app.
void AppDelegate::ClearNotifications(platform::ios::Application& application) {
  // The notification centre exists from iOS 10 on; the badge and the older local notifications are
  // handled on every version.
  if (DeviceInfo::IsAtLeast(10, 0)) {
    NotificationCenter::Current().RemoveAllDeliveredNotifications();
    NotificationCenter::Current().RemoveAllPendingNotificationRequests();
  }
  // Written twice, so the system takes the 0 even when it shows 0 already.
  application.SetBadgeNumber(1);
  application.SetBadgeNumber(0);
  application.CancelAllLocalNotifications();
}

// Picks the registration form by system version: 10.2 takes the first branch, 9.3 the second and
// 7.1 the last. All three ask for the same notification types.
void AppDelegate::RegisterForNotifications() {
  platform::ios::Application& shared = platform::ios::Application::Shared();
  if (DeviceInfo::IsAtLeast(10, 0)) {
    NotificationCenter::Current().RequestAuthorization(
        kNotificationTypes, [](bool granted, const std::optional<std::string>&) {
          // A refusal ends here, so no remote registration follows and no device token is
          // requested by this path.
          if (!granted) return;
          // The answer may arrive on a background thread, while registering with the application
          // belongs on the main one.
          platform::async::MainLoop::Instance().Post(
              [] { platform::ios::Application::Shared().RegisterForRemoteNotifications(); });
        });
  } else if (DeviceInfo::IsAtLeast(8, 0)) {
    shared.RegisterUserNotificationSettings(
        platform::ios::UserNotificationSettings{kNotificationTypes, {}});
    shared.RegisterForRemoteNotifications();
  } else {
    shared.RegisterForRemoteNotificationTypes(kNotificationTypes);
  }
}

void AppDelegate::RegisterNotificationCategories() {
  if (!DeviceInfo::IsAtLeast(10, 0)) return;
  NotificationCenter::Current().SetNotificationCategories(NotificationCategories::Build());
}

void AppDelegate::SetNotificationDelegate() {
  if (!DeviceInfo::IsAtLeast(10, 0)) return;
  // The notification delegate gets a weak reference, so this call gives it no ownership of the app
  // delegate.
  NotificationCenter::Current().SetDelegate(
      std::make_shared<NotificationDelegate>(weak_from_this()));
}

// Runs while the app is still launching, which is when the notification centre's delegate has to
// be in place to receive the response that opened the app. Clearing comes first and does not
// affect the notification held in the options.
void AppDelegate::HandleLaunchOptions(platform::ios::Application& application,
                                      const platform::ios::LaunchOptions& options) {
  ClearNotifications(application);
  RegisterForNotifications();
  RegisterNotificationCategories();
  SetNotificationDelegate();
  using platform::ios::LaunchOptions;
  if (options.Contains(LaunchOptions::LocalNotificationKey)) {
    HandleLocalNotification(options.LocalNotificationAt(LaunchOptions::LocalNotificationKey));
  }
}

void AppDelegate::HandleLocalNotification(const platform::ios::LocalNotification* notification) {
  // Accepts null, so the launch path can pass on its lookup unchecked. A notification without user
  // info names no target and is ignored too.
  if (notification == nullptr || !notification->UserInfo) return;
  const platform::ios::PlatformValue* target =
      notification->UserInfo->Find(NotificationActions::TargetKey);
  if (target == nullptr) return;
  // A target that is present but not a text becomes nullopt, which HandleNotificationAction
  // ignores.
  HandleNotificationAction(target->AsText() ? std::optional<std::string>(*target->AsText())
                                            : std::nullopt);
}

void AppDelegate::ProcessRemoteNotification(const platform::ios::PlatformDictionary& payload,
                                            bool appWasActive) {
  AppDelegateLog()->Debug("Remote notification received.");
  for (const auto& [key, value] : payload)
    AppDelegateLog()->Debug(fmt::format("{}: {}", key, value.Description()));
  // While the app is active the payload is only logged, so an arriving notification does not
  // interrupt the user with an action.
  if (appWasActive) return;
  const platform::ios::PlatformValue* target = payload.Find(NotificationActions::TargetKey);
  if (target == nullptr) return;
  HandleNotificationAction(target->AsText() ? std::optional<std::string>(*target->AsText())
                                            : std::nullopt);
}

// Runs the command only for a target that equals an entry of NotificationActions::All exactly; an
// unknown text from a payload does nothing. Returning at the first match keeps it to one run per
// notification.
void AppDelegate::HandleNotificationAction(const std::optional<std::string>& target) {
  if (!target || !applicationInstance_) return;
  for (const NotificationActions::Action& action : NotificationActions::All) {
    if (*target == action.Target) {
      // The command receives the target text itself and is started without waiting for its end.
      applicationInstance_->NotificationActionCommand()->Execute(target).Launch();
      return;
    }
  }
}

}  // namespace velkaro
