/*
 * Holds the first content handed to it under a mutex and wakes the threads waiting for it; later
 * deliveries change nothing.
 */
#include "platform/ios/common/ContentDelivery.h"

#include <chrono>

#include "platform/ios/common/SystemLog.h"

namespace platform::ios {

bool ContentDelivery::Deliver(const NotificationContent& content) {
  {
    std::lock_guard lock(mutex_);
    if (!content_) {
      content_ = content;
      delivered_.notify_all();
      return true;
    }
  }
  // Logged after the lock is released, so waiting readers are not held up.
  SystemLog::Log("Content handler called again; the content was already delivered.");
  return false;
}

std::optional<NotificationContent> ContentDelivery::WaitFor(core::TimeSpan limit) const {
  std::unique_lock lock(mutex_);
  // A negative limit becomes 0, which just checks for content.
  delivered_.wait_for(lock, std::chrono::microseconds(std::max<int64_t>(0, limit.Ticks() / 10)),
                      [this] { return content_.has_value(); });
  return content_;
}

std::optional<NotificationContent> ContentDelivery::Delivered() const {
  std::lock_guard lock(mutex_);
  return content_;
}

}  // namespace platform::ios
