#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ios/app/Application.h"
#include "platform/ios/app/LaunchOptions.h"
#include "platform/ios/app/LocalNotification.h"
#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

enum class BackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };

// The app's side of the life cycle. The device calls every callback on the main thread; the
// base implementations are what an app that does not override them gets.
class ApplicationDelegate {
 public:
  using FetchCompletion = std::function<void(BackgroundFetchResult)>;

  virtual ~ApplicationDelegate() = default;

  // Returns true: the launch went ahead.
  virtual bool DidFinishLaunching(Application& application, const LaunchOptions& options);
  virtual void DidBecomeActive(Application& application);
  virtual void WillEnterForeground(Application& application);
  virtual void DidEnterBackground(Application& application);
  // Completes with no data.
  virtual void PerformFetch(Application& application, FetchCompletion completion);
  virtual void DidRegisterForRemoteNotifications(Application& application,
                                                 const std::vector<uint8_t>& deviceToken);
  virtual void DidReceiveLocalNotification(Application& application,
                                           const LocalNotification& notification);
  // Calls the form without completion, then completes with no data.
  virtual void DidReceiveRemoteNotification(Application& application,
                                            const PlatformDictionary& userInfo,
                                            FetchCompletion completion);
  // The older form, which systems before the completion form call.
  virtual void DidReceiveRemoteNotificationWithoutCompletion(Application& application,
                                                             const PlatformDictionary& userInfo);
};

}  // namespace platform::ios
