/*
 * Collects copies of the written records under a lock, so other threads can read while the writer
 * adds; Records returns a copy that later writes leave unchanged.
 */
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

std::size_t MemoryRecorder::Count() const {
  std::lock_guard lock(mutex_);
  return records_.size();
}

void MemoryRecorder::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace platform::telemetry
