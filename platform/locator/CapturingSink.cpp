/*
 * Collects log records under one mutex; reading returns a copy, which stays unchanged while other
 * threads write or clear.
 */
#include "platform/locator/CapturingSink.h"

namespace platform::locator {

void CapturingSink::Write(const LogRecord& record) {
  const std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> CapturingSink::Records() const {
  const std::lock_guard lock(mutex_);
  return records_;
}

void CapturingSink::Clear() {
  const std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace platform::locator
