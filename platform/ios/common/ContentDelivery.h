#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/core/TimeSpan.h"
#include "platform/ios/common/NotificationContent.h"

namespace platform::ios {

// The one delivery of a notification request, shared by every copy of its content handler.
class ContentDelivery {
 public:
  // The first call delivers and returns true; any later call is ignored, logs one line and
  // returns false.
  bool Deliver(const NotificationContent& content);
  // The delivered content, waiting for it at most the limit.
  std::optional<NotificationContent> WaitFor(core::TimeSpan limit) const;
  std::optional<NotificationContent> Delivered() const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable delivered_;
  std::optional<NotificationContent> content_;
};

}  // namespace platform::ios
