#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::cache {

// One value of a store as its backend keeps it: the value's JSON text and when it expires.
struct StoredEntry {
  std::string Value;
  // Universal ticks; none for an entry that never expires.
  std::optional<int64_t> ExpiresUtcTicks;

  // Expired from the instant of its expiry on.
  bool IsExpiredAt(int64_t utcTicks) const {
    return ExpiresUtcTicks.has_value() && utcTicks >= *ExpiresUtcTicks;
  }
};

}  // namespace platform::cache
