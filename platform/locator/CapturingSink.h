#pragma once

#include <mutex>
#include <vector>

#include "platform/locator/ILogSink.h"

namespace platform::locator {

// Keeps every record in memory so tests can read what was logged.
class CapturingSink final : public ILogSink {
 public:
  void Write(const LogRecord& record) override;
  // The records written so far, in order.
  std::vector<LogRecord> Records() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

}  // namespace platform::locator
