#pragma once

#include "platform/telemetry/TelemetryRecord.h"

namespace platform::telemetry {

// Where telemetry records go. The client calls a sink from its own writer thread, one record at a
// time; what a sink throws is dropped.
class ITelemetrySink {
 public:
  virtual ~ITelemetrySink() = default;
  virtual void Write(const TelemetryRecord& record) = 0;
};

}  // namespace platform::telemetry
