#pragma once

#include <cstdint>

namespace platform::telemetry {

// The parts of the service a start enables; combine with |.
enum class TelemetryKinds : uint8_t { None = 0, Analytics = 1, Crashes = 2 };

constexpr TelemetryKinds operator|(TelemetryKinds a, TelemetryKinds b) {
  return static_cast<TelemetryKinds>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool Has(TelemetryKinds kinds, TelemetryKinds kind) {
  return (static_cast<uint8_t>(kinds) & static_cast<uint8_t>(kind)) != 0;
}

}  // namespace platform::telemetry
