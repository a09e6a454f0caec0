#pragma once

#include <mutex>
#include <vector>

#include "platform/telemetry/ITelemetrySink.h"

namespace platform::telemetry {

// Keeps every record in memory, in order, for tests and the device's state dump.
class MemoryRecorder final : public ITelemetrySink {
 public:
  void Write(const TelemetryRecord& record) override;
  std::vector<TelemetryRecord> Records() const;
  std::size_t Count() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<TelemetryRecord> records_;
};

}  // namespace platform::telemetry
