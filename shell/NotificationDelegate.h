#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/ios/app/INotificationCenterDelegate.h"
#include "shell/AppDelegate.h"

namespace velkaro {

// The notification centre's delegate: a notification that arrives in front is still shown, and
// the user's choice of one of the three actions routes its target through the app delegate.
class AppDelegate::NotificationDelegate final : public platform::ios::INotificationCenterDelegate {
 public:
  static constexpr std::string_view RuntimeName = "Velkaro_AppDelegate_NotificationDelegate";

  explicit NotificationDelegate(std::weak_ptr<AppDelegate> appDelegate);

  // Badge, sound and alert.
  void WillPresentNotification(platform::ios::NotificationCenter& center,
                               const platform::ios::Notification& notification,
                               std::function<void(int options)> completion) override;
  // The default tap and the dismissal route nothing.
  void DidReceiveNotificationResponse(platform::ios::NotificationCenter& center,
                                      const platform::ios::NotificationResponse& response,
                                      std::function<void()> completion) override;

 private:
  // The centre keeps its delegate; the delegate does not keep the app delegate.
  std::weak_ptr<AppDelegate> appDelegate_;
};

}  // namespace velkaro
