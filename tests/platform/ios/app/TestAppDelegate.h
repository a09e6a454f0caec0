#pragma once

#include <string>
#include <vector>

#include "platform/ios/app/ApplicationDelegate.h"
#include "platform/ios/app/INotificationCenterDelegate.h"

namespace platform::ios::tests {

// Records what the centre tells the app.
class RecordingCenterDelegate final : public INotificationCenterDelegate {
 public:
  void WillPresentNotification(NotificationCenter& center, const Notification& notification,
                               std::function<void(int options)> completion) override;
  void DidReceiveNotificationResponse(NotificationCenter& center,
                                      const NotificationResponse& response,
                                      std::function<void()> completion) override;
  std::vector<std::string> Calls;
};

// A tiny app: records every callback with whether it came on the main thread, and at launch
// registers one category with a foreground action "open" and a custom dismissal.
class TestAppDelegate final : public ApplicationDelegate {
 public:
  bool DidFinishLaunching(Application& application, const LaunchOptions& options) override;
  void DidBecomeActive(Application& application) override;
  void WillEnterForeground(Application& application) override;
  void DidEnterBackground(Application& application) override;
  void PerformFetch(Application& application, FetchCompletion completion) override;
  void DidRegisterForRemoteNotifications(Application& application,
                                         const std::vector<uint8_t>& deviceToken) override;
  void DidReceiveRemoteNotification(Application& application, const PlatformDictionary& userInfo,
                                    FetchCompletion completion) override;

  std::vector<std::string> Calls;
  bool AllOnMainThread = true;
  std::shared_ptr<RecordingCenterDelegate> Center = std::make_shared<RecordingCenterDelegate>();

 private:
  void Record(std::string call);
};

}  // namespace platform::ios::tests
