/*
 * Flattens tracked events into text lines, with a mutex so that one thread may track while another
 * reads.
 */
#include "tests/support/CapturedTelemetry.h"

namespace velkaro::testing {

void CapturedTelemetry::TrackEvent(std::string name,
                                   platform::telemetry::TelemetryProperties properties) {
  std::string line = std::move(name);
  for (const auto& [key, value] : properties) line += " " + key + "=" + value;
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> CapturedTelemetry::Lines() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so later events don't change it.
  return lines_;
}

void CapturedTelemetry::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace velkaro::testing
