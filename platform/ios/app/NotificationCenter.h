#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ios/app/INotificationCenterDelegate.h"
#include "platform/ios/app/Notification.h"
#include "platform/ios/app/NotificationCategory.h"

namespace platform::ios {

// Authorization options: badge 1, sound 2, alert 4.
struct AuthorizationOptions {
  static constexpr int Badge = 1;
  static constexpr int Sound = 2;
  static constexpr int Alert = 4;
};

// The app's notification centre. The device delivers into it and answers authorization requests
// as it is told to; the app reads and clears. Safe from any thread.
class NotificationCenter {
 public:
  using AuthorizationCompletion =
      std::function<void(bool granted, std::optional<std::string> error)>;

  static NotificationCenter& Current();

  void RemoveAllDeliveredNotifications();
  void RemoveAllPendingNotificationRequests();

  // The completion runs on a pool thread, never on the caller's, with the device's answer.
  void RequestAuthorization(int options, AuthorizationCompletion completion);

  // Replaces every earlier category; one category per identifier, the last one given winning.
  void SetNotificationCategories(std::vector<NotificationCategory> categories);
  std::vector<NotificationCategory> NotificationCategories() const;
  std::optional<NotificationCategory> CategoryFor(std::string_view identifier) const;

  // The centre keeps its delegate alive until another is set.
  void SetDelegate(std::shared_ptr<INotificationCenterDelegate> delegate);
  std::shared_ptr<INotificationCenterDelegate> Delegate() const;

  // The device's side.
  void SetAuthorizationAnswer(bool granted, std::optional<std::string> error = std::nullopt);
  std::vector<int> AuthorizationRequests() const;
  void AddDelivered(Notification notification);
  std::vector<Notification> DeliveredNotifications() const;
  // The user answered it, so it leaves the list.
  void RemoveDeliveredNotification(std::string_view requestIdentifier);
  void AddPending(NotificationRequest request);
  std::vector<NotificationRequest> PendingRequests() const;
  int DeliveredRemovals() const;
  int PendingRemovals() const;
  // Back to a freshly installed app; for the device and tests.
  void Reset();

 private:
  NotificationCenter() = default;

  mutable std::mutex mutex_;
  std::vector<Notification> delivered_;
  std::vector<NotificationRequest> pending_;
  std::vector<NotificationCategory> categories_;
  std::shared_ptr<INotificationCenterDelegate> delegate_;
  bool granted_ = true;
  std::optional<std::string> authorizationError_;
  std::vector<int> authorizationRequests_;
  int deliveredRemovals_ = 0;
  int pendingRemovals_ = 0;
};

}  // namespace platform::ios
