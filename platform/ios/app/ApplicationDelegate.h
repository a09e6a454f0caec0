#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ios/app/Application.h"
#include "platform/ios/app/LaunchOptions.h"
#include "platform/ios/app/LocalNotification.h"
#include "platform/ios/app/Window.h"
#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

enum class BackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };

// The app's side of the life cycle. The device calls every callback on the main thread; the
// base implementations are what an app that does not override them gets. The delegate owns the
// window that shows the toolkit application.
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

  // Makes the application's main page visible in the window, which keeps the application. Main
  // thread only; null throws ArgumentMissingError.
  void LoadApplication(std::shared_ptr<ui::Application> application);
  Window& MainWindow() { return window_; }

 private:
  Window window_;
};

}  // namespace platform::ios
