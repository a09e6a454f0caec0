#pragma once

#include <string>

#include "platform/telemetry/TelemetryRecord.h"

namespace velkaro {

// The app's analytics events. Callers read no result and expect no failure: an event that cannot
// be recorded is dropped.
class TelemetryService {
 public:
  virtual ~TelemetryService() = default;

  virtual void TrackEvent(std::string name, platform::telemetry::TelemetryProperties properties) = 0;
};

}  // namespace velkaro
