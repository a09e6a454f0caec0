/*
 * Records what the app asks of the system and gives it back through getters, which return copies.
 * One mutex guards all the fields. Registering for remote notifications does more than record: it
 * also calls the observer, which must have been set beforehand to take part. Optional values stay
 * absent until the app first sets them, which tells "never asked" from a value of zero.
 */
#include "platform/ios/app/Application.h"

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/core/Locked.h"

namespace platform::ios {

Application& Application::Shared() {
  static Application application;
  return application;
}

ApplicationState Application::State() const { return core::ReadLocked(mutex_, state_); }

void Application::SetState(ApplicationState state) { core::WriteLocked(mutex_, state_, state); }

int64_t Application::BadgeNumber() const { return core::ReadLocked(mutex_, badge_); }

void Application::SetBadgeNumber(int64_t badge) {
  // One lock covers both writes, so the last entry of the history always agrees with the badge.
  std::lock_guard lock(mutex_);
  badge_ = badge;
  badgeWrites_.push_back(badge);
}

std::vector<int64_t> Application::BadgeWrites() const {
  return core::ReadLocked(mutex_, badgeWrites_);
}

void Application::CancelAllLocalNotifications() {
  std::lock_guard lock(mutex_);
  ++cancellations_;
}

int Application::LocalNotificationCancellations() const {
  return core::ReadLocked(mutex_, cancellations_);
}

void Application::SetMinimumBackgroundFetchInterval(double seconds) {
  core::WriteLocked(mutex_, fetchInterval_, seconds);
}

std::optional<double> Application::MinimumBackgroundFetchInterval() const {
  return core::ReadLocked(mutex_, fetchInterval_);
}

void Application::RegisterForRemoteNotifications() {
  // Checked first, so a call from a wrong thread neither counts nor reaches the observer.
  if (!async::MainLoop::IsMainThread()) {
    throw core::InvalidOperationError("Register for remote notifications on the main thread.");
  }
  std::function<void()> observer;
  {
    std::lock_guard lock(mutex_);
    ++remoteRegistrations_;
    // Copied under the lock and called after it is released. The observer may then use this
    // object, even replace itself, whereas a call under the non-recursive mutex would deadlock.
    observer = registrationObserver_;
  }
  if (observer) observer();
}

int Application::RemoteNotificationRegistrations() const {
  return core::ReadLocked(mutex_, remoteRegistrations_);
}

void Application::RegisterUserNotificationSettings(UserNotificationSettings settings) {
  // A later registration replaces the earlier settings as a whole; types and categories are not
  // merged.
  core::WriteLocked(mutex_, userSettings_, std::move(settings));
}

std::optional<UserNotificationSettings> Application::RegisteredUserNotificationSettings() const {
  return core::ReadLocked(mutex_, userSettings_);
}

void Application::RegisterForRemoteNotificationTypes(int types) {
  core::WriteLocked(mutex_, remoteTypes_, types);
}

std::optional<int> Application::RegisteredRemoteNotificationTypes() const {
  return core::ReadLocked(mutex_, remoteTypes_);
}

void Application::SetRemoteRegistrationObserver(std::function<void()> observer) {
  core::WriteLocked(mutex_, registrationObserver_, std::move(observer));
}

// Clears everything under one lock, so no other call gets in between the fields.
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
  // The observer goes as well, so a device that wants to hear of registrations after a reset must
  // set it again.
  registrationObserver_ = nullptr;
}

}  // namespace platform::ios
