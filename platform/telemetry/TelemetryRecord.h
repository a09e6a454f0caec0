#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::telemetry {

// Text properties in the order the caller gave them.
using TelemetryProperties = std::vector<std::pair<std::string, std::string>>;

// One failure of an error's chain: the error itself first, then each inner error.
struct ErrorDescription {
  std::string TypeName;
  std::string Message;
  std::string StackText;
};

enum class TelemetryRecordType { Start, Event, Error };

// What the client hands its sinks. A start record names the enabled kinds and never the secret.
struct TelemetryRecord {
  TelemetryRecordType Type = TelemetryRecordType::Event;
  // Ticks of 100 ns since 0001-01-01 UTC on the current clock.
  int64_t UtcTicks = 0;
  // Event name; for a start record the kinds ("analytics", "crashes").
  std::string Name;
  std::vector<std::string> Kinds;
  TelemetryProperties Properties;
  // For an error record: the error, then its inner errors.
  std::vector<ErrorDescription> Errors;
};

}  // namespace platform::telemetry
