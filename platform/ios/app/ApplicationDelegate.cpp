/*
 * Supplies the behaviour of an app that overrides nothing: a launch succeeds, the life-cycle
 * callbacks do nothing, and callbacks with a completion report no data. An override that takes
 * over such a callback also takes over the duty to call its completion.
 */
#include "platform/ios/app/ApplicationDelegate.h"

namespace platform::ios {

bool ApplicationDelegate::DidFinishLaunching(Application&, const LaunchOptions&) { return true; }

void ApplicationDelegate::DidBecomeActive(Application&) {}

void ApplicationDelegate::WillEnterForeground(Application&) {}

void ApplicationDelegate::DidEnterBackground(Application&) {}

void ApplicationDelegate::PerformFetch(Application&, FetchCompletion completion) {
  // Calling an empty std::function throws, so a caller may pass none.
  if (completion) completion(BackgroundFetchResult::NoData);
}

void ApplicationDelegate::DidRegisterForRemoteNotifications(Application&,
                                                            const std::vector<uint8_t>&) {}

void ApplicationDelegate::DidReceiveLocalNotification(Application&, const LocalNotification&) {}

void ApplicationDelegate::DidReceiveRemoteNotification(Application& application,
                                                       const PlatformDictionary& userInfo,
                                                       FetchCompletion completion) {
  // An app that overrides only the older form is still reached through this one. The order
  // matters: its work is done before the completion reports the end.
  DidReceiveRemoteNotificationWithoutCompletion(application, userInfo);
  if (completion) completion(BackgroundFetchResult::NoData);
}

void ApplicationDelegate::DidReceiveRemoteNotificationWithoutCompletion(Application&,
                                                                        const PlatformDictionary&) {
}

void ApplicationDelegate::LoadApplication(std::shared_ptr<ui::Application> application) {
  // The window takes over the shared ownership, so the caller need not keep the application.
  window_.Show(std::move(application));
}

}  // namespace platform::ios
