#pragma once

#include "platform/locator/LogRecord.h"

namespace platform::locator {

// Where log records end up. Loggers write from any thread, so Write must be thread-safe.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

}  // namespace platform::locator
