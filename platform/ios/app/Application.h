#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ios/app/NotificationCategory.h"

namespace platform::ios {

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

// Notification types of the registrations before the notification centre: badge 1, sound 2,
// alert 4.
struct UserNotificationSettings {
  int Types = 0;
  std::vector<NotificationCategory> Categories;
  bool operator==(const UserNotificationSettings&) const = default;
};

// The shared application object: state, badge, background fetch and remote-notification
// registration. Safe from any thread except where noted; the device records what the app asked.
class Application {
 public:
  static Application& Shared();

  ApplicationState State() const;
  void SetState(ApplicationState state);

  int64_t BadgeNumber() const;
  void SetBadgeNumber(int64_t badge);
  // Every badge write in order, also writes of the value already shown.
  std::vector<int64_t> BadgeWrites() const;

  void CancelAllLocalNotifications();
  int LocalNotificationCancellations() const;

  void SetMinimumBackgroundFetchInterval(double seconds);
  std::optional<double> MinimumBackgroundFetchInterval() const;

  // Main thread only (InvalidOperationError elsewhere). The device then may deliver a token.
  void RegisterForRemoteNotifications();
  int RemoteNotificationRegistrations() const;
  // The registrations of systems before version 10.
  void RegisterUserNotificationSettings(UserNotificationSettings settings);
  std::optional<UserNotificationSettings> RegisteredUserNotificationSettings() const;
  void RegisterForRemoteNotificationTypes(int types);
  std::optional<int> RegisteredRemoteNotificationTypes() const;

  // Called after each registration for remote notifications; the device sets it.
  void SetRemoteRegistrationObserver(std::function<void()> observer);

  // Back to a freshly installed app; for the device and tests.
  void Reset();

 private:
  Application() = default;

  mutable std::mutex mutex_;
  ApplicationState state_ = ApplicationState::Inactive;
  int64_t badge_ = 0;
  std::vector<int64_t> badgeWrites_;
  int cancellations_ = 0;
  std::optional<double> fetchInterval_;
  int remoteRegistrations_ = 0;
  std::optional<UserNotificationSettings> userSettings_;
  std::optional<int> remoteTypes_;
  std::function<void()> registrationObserver_;
};

}  // namespace platform::ios
