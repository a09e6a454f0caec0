/*
 * Turns the callbacks of an app and of its notification centre into short strings in two separate
 * lists, so that a test can compare what came and in which order. The app's callbacks go through
 * Record, which also keeps the main-thread flag; the centre's delegate appends to its own list
 * without that check. Callbacks that are handed a completion call it before they return.
 */
#include "TestAppDelegate.h"

#include <chrono>
#include <thread>

#include "platform/async/MainLoop.h"
#include "platform/ios/app/NotificationCenter.h"
#include "platform/locator/Locator.h"

namespace platform::ios::tests {

void RecordingCenterDelegate::WillPresentNotification(NotificationCenter&,
                                                      const Notification& notification,
                                                      std::function<void(int)> completion) {
  Calls.push_back("willPresent " + notification.Request.Content.Body);
  // The entry is made first, so whatever the completion sets off finds this call already in the
  // list.
  completion(PresentationOptions::Badge | PresentationOptions::Sound | PresentationOptions::Alert);
}

void RecordingCenterDelegate::DidReceiveNotificationResponse(NotificationCenter&,
                                                             const NotificationResponse& response,
                                                             std::function<void()> completion) {
  // The action "open" on a body "Hot" is kept as "response open Hot".
  Calls.push_back("response " + response.ActionIdentifier + " " +
                  response.Notification.Request.Content.Body);
  completion();
}

void TestAppDelegate::Record(std::string call) {
  // Once false, the flag stays false: one callback off the main thread is enough, and later ones
  // on it do not restore it.
  AllOnMainThread = AllOnMainThread && async::MainLoop::IsMainThread();
  Calls.push_back(std::move(call));
}

bool TestAppDelegate::DidFinishLaunching(Application& application, const LaunchOptions& options) {
  const LocalNotification* local = options.LocalNotificationAt(LaunchOptions::LocalNotificationKey);
  Record(local ? "launch by " + PlatformValue(*local->UserInfo).Description() : "launch");
  application.SetMinimumBackgroundFetchInterval(900.0);
  NotificationCenter& center = NotificationCenter::Current();
  center.SetNotificationCategories({NotificationCategory{
      "heat-category",
      {NotificationAction{"open", "Open", NotificationAction::OptionForeground}},
      {},
      NotificationCategory::OptionCustomDismissAction}});
  // Categories and delegate are both set before this method returns, so a response handled after
  // the launch finds them in place.
  center.SetDelegate(Center);
  return ApplicationDelegate::DidFinishLaunching(application, options);
}

void TestAppDelegate::DidBecomeActive(Application& application) {
  Record("active");
  application.SetBadgeNumber(0);
}

void TestAppDelegate::WillEnterForeground(Application&) {
  Record("foreground");
  locator::Locator::Current().GetLogger<TestAppDelegate>()->Info("back in front");
}

void TestAppDelegate::DidEnterBackground(Application&) { Record("background"); }

void TestAppDelegate::PerformFetch(Application&, FetchCompletion completion) {
  // Recorded before the sleep, so the entry is there while the fetch is still open.
  Record("fetch");
  // Holds the main thread a little, as a fetch that waits for its work does.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  completion(BackgroundFetchResult::NewData);
}

void TestAppDelegate::DidRegisterForRemoteNotifications(Application&,
                                                        const std::vector<uint8_t>& deviceToken) {
  // Only the length is kept: a token of 32 bytes gives "token 32".
  Record("token " + std::to_string(deviceToken.size()));
}

void TestAppDelegate::DidReceiveRemoteNotification(Application&, const PlatformDictionary& userInfo,
                                                   FetchCompletion completion) {
  Record("remote " + std::to_string(userInfo.Size()));
  completion(BackgroundFetchResult::NewData);
}

}  // namespace platform::ios::tests
