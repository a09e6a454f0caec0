#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/TimeSpan.h"
#include "platform/ios/app/ApplicationDelegate.h"

namespace platform::async {
struct UnhandledErrorArgs;
struct UnobservedTaskErrorArgs;
}  // namespace platform::async

namespace velkaro {

class MainApplication;

// The app's delegate: runs the start-up in its fixed order, reports unhandled and unobserved
// failures, and answers the life-cycle and notification callbacks. Every callback comes on the
// main thread. Lives in a shared_ptr, as the device makes it.
class AppDelegate final : public platform::ios::ApplicationDelegate,
                          public std::enable_shared_from_this<AppDelegate> {
 public:
  static constexpr std::string_view RuntimeName = "AppDelegate";
  static constexpr std::string_view AppStartEventName = "AppStarted";
  // An unhandled failure that is no exception is reported as this event.
  static constexpr std::string_view UnhandledObjectEventName = "UnhandledNonException";
  static constexpr std::string_view SenderTypeKey = "SenderType";
  static constexpr std::string_view ObjectTypeKey = "ObjectType";
  static constexpr std::string_view UnobservedTaskMessage = "A task failed unobserved.";
  static constexpr double BackgroundFetchIntervalSeconds = 900.0;
  // Under the system's 30 s limit for a background fetch.
  static constexpr int64_t BackgroundFetchWaitSeconds = 25;
  // What the registration stores beside the device token, and the number it gets.
  static constexpr std::string_view DeviceTokenKind = "ios";
  static constexpr int32_t DeviceTokenNumber = 2;

  // Registered with the locator at launch.
  class IntPropertyHolder {
   public:
    int32_t Value() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }

   private:
    int32_t value_ = 0;
  };

  class NotificationDelegate;

  AppDelegate();
  ~AppDelegate() override;

  bool DidFinishLaunching(platform::ios::Application& application,
                          const platform::ios::LaunchOptions& options) override;
  void DidBecomeActive(platform::ios::Application& application) override;
  void WillEnterForeground(platform::ios::Application& application) override;
  void DidEnterBackground(platform::ios::Application& application) override;
  // Waits for the background work at most BackgroundFetchWait; completes with new data in every
  // case.
  void PerformFetch(platform::ios::Application& application, FetchCompletion completion) override;
  void DidRegisterForRemoteNotifications(platform::ios::Application& application,
                                         const std::vector<uint8_t>& deviceToken) override;
  void DidReceiveLocalNotification(platform::ios::Application& application,
                                   const platform::ios::LocalNotification& notification) override;
  // Routed only when the app is not active; completes with new data.
  void DidReceiveRemoteNotification(platform::ios::Application& application,
                                    const platform::ios::PlatformDictionary& userInfo,
                                    FetchCompletion completion) override;
  void DidReceiveRemoteNotificationWithoutCompletion(
      platform::ios::Application& application,
      const platform::ios::PlatformDictionary& userInfo) override;

  // The application object made by the launch; null before it.
  const std::shared_ptr<MainApplication>& ApplicationInstance() const {
    return applicationInstance_;
  }
  bool InForeground() const { return inForeground_; }
  void SetInForeground(bool value) { inForeground_ = value; }

  void ConfigureBackgroundFetch();
  platform::core::TimeSpan BackgroundFetchWait() const { return backgroundFetchWait_; }
  // A shorter wait lets tests see work that never ends.
  void SetBackgroundFetchWait(platform::core::TimeSpan value) { backgroundFetchWait_ = value; }
  // Hands the token to the notification registration on the thread pool and returns at once; a
  // failure is logged.
  void SendDeviceToken(const std::vector<uint8_t>& deviceToken);
  // Two lower-case hexadecimal digits per byte.
  static std::string DeviceTokenText(const std::vector<uint8_t>& deviceToken);

  // Delivered and scheduled notifications go, and the badge.
  void ClearNotifications(platform::ios::Application& application);
  // Alert, badge and sound, by the system version's way.
  void RegisterForNotifications();
  // From system version 10 on.
  void RegisterNotificationCategories();
  void SetNotificationDelegate();
  void HandleLaunchOptions(platform::ios::Application& application,
                           const platform::ios::LaunchOptions& options);
  // Null routes nothing.
  void HandleLocalNotification(const platform::ios::LocalNotification* notification);
  // Logged at debug level, entry by entry; routed only when the app was not active.
  void ProcessRemoteNotification(const platform::ios::PlatformDictionary& payload,
                                 bool appWasActive);
  // One of the three in-app targets reaches the application object; anything else is ignored.
  void HandleNotificationAction(const std::optional<std::string>& target);

 private:
  static void UnhandledExceptionReporter(const platform::async::UnhandledErrorArgs& args);
  static void UnobservedTaskReporter(const platform::async::UnobservedTaskErrorArgs& args);
  void RegisterPlatformServices();
  // With an open workspace stored, one synchronisation under the busy overlay.
  void CheckForegroundSync();

  std::shared_ptr<MainApplication> applicationInstance_;
  bool inForeground_ = false;
  platform::core::TimeSpan backgroundFetchWait_ = platform::core::TimeSpan::FromTicks(
      BackgroundFetchWaitSeconds * platform::core::TimeSpan::TicksPerSecond);
  platform::core::Connection unhandledReporter_;
  platform::core::Connection unobservedReporter_;
  platform::core::Connection foregroundCheck_;
};

}  // namespace velkaro
