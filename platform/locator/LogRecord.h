#pragma once

#include <cstdint>
#include <string>

#include "platform/locator/LogLevel.h"

namespace platform::locator {

// One line written through a logger. ErrorType and ErrorMessage are empty when the line carries
// no error; ErrorCauses is what lies under the error (see CausesOf), empty when nothing does.
struct LogRecord {
  int64_t UtcTicks = 0;
  LogLevel Level = LogLevel::Info;
  std::string LoggerName;
  std::string Text;
  std::string ErrorType;
  std::string ErrorMessage;
  std::string ErrorCauses;

  bool HasError() const { return !ErrorType.empty(); }
};

}  // namespace platform::locator
