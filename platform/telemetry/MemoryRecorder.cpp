#include "platform/telemetry/MemoryRecorder.h"

namespace platform::telemetry {

void MemoryRecorder::Write(const TelemetryRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<TelemetryRecord> MemoryRecorder::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void MemoryRecorder::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace platform::telemetry
