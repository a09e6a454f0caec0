#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/telemetry/ITelemetrySink.h"

namespace platform::telemetry {

// Appends each record as one JSON object on a line of its own to a file, creating the file's
// folder when needed.
class JsonLinesSink final : public ITelemetrySink {
 public:
  explicit JsonLinesSink(std::filesystem::path file);
  void Write(const TelemetryRecord& record) override;

  static std::string ToJsonLine(const TelemetryRecord& record);

 private:
  std::mutex mutex_;
  std::filesystem::path file_;
};

}  // namespace platform::telemetry
