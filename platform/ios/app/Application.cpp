#include "platform/ios/app/Application.h"

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"

namespace platform::ios {

Application& Application::Shared() {
  static Application application;
  return application;
}

ApplicationState Application::State() const { return Read(state_); }

void Application::SetState(ApplicationState state) { Write(state_, state); }

int64_t Application::BadgeNumber() const { return Read(badge_); }

void Application::SetBadgeNumber(int64_t badge) {
  std::lock_guard lock(mutex_);
  badge_ = badge;
  badgeWrites_.push_back(badge);
}

std::vector<int64_t> Application::BadgeWrites() const { return Read(badgeWrites_); }

void Application::CancelAllLocalNotifications() {
  std::lock_guard lock(mutex_);
  ++cancellations_;
}

int Application::LocalNotificationCancellations() const { return Read(cancellations_); }

void Application::SetMinimumBackgroundFetchInterval(double seconds) {
  Write(fetchInterval_, seconds);
}

std::optional<double> Application::MinimumBackgroundFetchInterval() const {
  return Read(fetchInterval_);
}

void Application::RegisterForRemoteNotifications() {
  if (!async::MainLoop::IsMainThread()) {
    throw core::InvalidOperationError("Register for remote notifications on the main thread.");
  }
  std::function<void()> observer;
  {
    std::lock_guard lock(mutex_);
    ++remoteRegistrations_;
    observer = registrationObserver_;
  }
  if (observer) observer();
}

int Application::RemoteNotificationRegistrations() const { return Read(remoteRegistrations_); }

void Application::RegisterUserNotificationSettings(UserNotificationSettings settings) {
  Write(userSettings_, std::move(settings));
}

std::optional<UserNotificationSettings> Application::RegisteredUserNotificationSettings() const {
  return Read(userSettings_);
}

void Application::RegisterForRemoteNotificationTypes(int types) { Write(remoteTypes_, types); }

std::optional<int> Application::RegisteredRemoteNotificationTypes() const {
  return Read(remoteTypes_);
}

void Application::SetRemoteRegistrationObserver(std::function<void()> observer) {
  Write(registrationObserver_, std::move(observer));
}

void Application::Reset() {
  std::lock_guard lock(mutex_);
  state_ = ApplicationState::Inactive;
  badge_ = 0;
  badgeWrites_.clear();
  cancellations_ = 0;
  fetchInterval_.reset();
  remoteRegistrations_ = 0;
  userSettings_.reset();
  remoteTypes_.reset();
  registrationObserver_ = nullptr;
}

}  // namespace platform::ios
