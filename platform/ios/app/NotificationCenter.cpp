/*
 * Holds the process's notification state behind one mutex: what was delivered, what is pending,
 * the categories, the delegate and the answer to authorization requests. The app's calls and the
 * device's calls meet in these fields. Readers get copies, so a caller can walk a list while
 * another thread changes the original. The delegate is only stored here: whoever delivers
 * something fetches it and calls it outside this class.
 */
#include "platform/ios/app/NotificationCenter.h"

#include <algorithm>

#include "platform/async/ThreadPool.h"
#include "platform/core/Locked.h"

namespace platform::ios {

NotificationCenter& NotificationCenter::Current() {
  static NotificationCenter center;
  return center;
}

// The counter goes up even when the list was already empty, so it counts calls and not removed
// notifications.
void NotificationCenter::RemoveAllDeliveredNotifications() {
  std::lock_guard lock(mutex_);
  delivered_.clear();
  ++deliveredRemovals_;
}

void NotificationCenter::RemoveAllPendingNotificationRequests() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  ++pendingRemovals_;
}

// The request is recorded and the answer copied under one lock, so a later SetAuthorizationAnswer
// does not change what this completion gets.
void NotificationCenter::RequestAuthorization(int options, AuthorizationCompletion completion) {
  bool granted = false;
  std::optional<std::string> error;
  {
    std::lock_guard lock(mutex_);
    authorizationRequests_.push_back(options);
    granted = granted_;
    error = authorizationError_;
  }
  // The request is already recorded by now; posting an empty std::function would throw on the pool
  // thread when called.
  if (!completion) return;
  async::ThreadPool::Shared().Post(
      [completion = std::move(completion), granted, error] { completion(granted, error); });
}

// The new list is built before the lock is taken, so readers see either the old set or the new
// one, whole.
void NotificationCenter::SetNotificationCategories(std::vector<NotificationCategory> categories) {
  std::vector<NotificationCategory> unique;
  for (NotificationCategory& category : categories) {
    const auto same = std::find_if(unique.begin(), unique.end(), [&](const auto& kept) {
      return kept.Identifier == category.Identifier;
    });
    // A repeated identifier takes over the place of its first mention: A, B, A gives the second A,
    // then B.
    if (same != unique.end()) {
      *same = std::move(category);
    } else {
      unique.push_back(std::move(category));
    }
  }
  std::lock_guard lock(mutex_);
  categories_ = std::move(unique);
}

std::vector<NotificationCategory> NotificationCenter::NotificationCategories() const {
  return core::ReadLocked(mutex_, categories_);
}

std::optional<NotificationCategory> NotificationCenter::CategoryFor(
    std::string_view identifier) const {
  std::lock_guard lock(mutex_);
  for (const NotificationCategory& category : categories_) {
    if (category.Identifier == identifier) return category;
  }
  return std::nullopt;
}

void NotificationCenter::SetDelegate(std::shared_ptr<INotificationCenterDelegate> delegate) {
  core::WriteLocked(mutex_, delegate_, std::move(delegate));
}

std::shared_ptr<INotificationCenterDelegate> NotificationCenter::Delegate() const {
  return core::ReadLocked(mutex_, delegate_);
}

void NotificationCenter::SetAuthorizationAnswer(bool granted, std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  granted_ = granted;
  authorizationError_ = std::move(error);
}

std::vector<int> NotificationCenter::AuthorizationRequests() const {
  return core::ReadLocked(mutex_, authorizationRequests_);
}

void NotificationCenter::AddDelivered(Notification notification) {
  std::lock_guard lock(mutex_);
  delivered_.push_back(std::move(notification));
}

std::vector<Notification> NotificationCenter::DeliveredNotifications() const {
  return core::ReadLocked(mutex_, delivered_);
}

// Removes every entry with this identifier and leaves deliveredRemovals_ alone, which counts full
// clears only. No match is no error.
void NotificationCenter::RemoveDeliveredNotification(std::string_view requestIdentifier) {
  std::lock_guard lock(mutex_);
  std::erase_if(delivered_, [&](const Notification& notification) {
    return notification.Request.Identifier == requestIdentifier;
  });
}

void NotificationCenter::AddPending(NotificationRequest request) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(request));
}

std::vector<NotificationRequest> NotificationCenter::PendingRequests() const {
  return core::ReadLocked(mutex_, pending_);
}

int NotificationCenter::DeliveredRemovals() const {
  return core::ReadLocked(mutex_, deliveredRemovals_);
}

int NotificationCenter::PendingRemovals() const {
  return core::ReadLocked(mutex_, pendingRemovals_);
}

// The centre lives as long as the process, so a new device calls this to drop an earlier one's
// state. Authorization goes back to granted without an error.
void NotificationCenter::Reset() {
  std::lock_guard lock(mutex_);
  delivered_.clear();
  pending_.clear();
  categories_.clear();
  delegate_.reset();
  granted_ = true;
  authorizationError_.reset();
  authorizationRequests_.clear();
  deliveredRemovals_ = 0;
  pendingRemovals_ = 0;
}

}  // namespace platform::ios
