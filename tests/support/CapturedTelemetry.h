#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "util/TelemetryService.h"

namespace velkaro::testing {

// Keeps each event as one line: its name, then each property as " key=value", in order.
class CapturedTelemetry final : public TelemetryService {
 public:
  void TrackEvent(std::string name, platform::telemetry::TelemetryProperties properties) override;
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace velkaro::testing
