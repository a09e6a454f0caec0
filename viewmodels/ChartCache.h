#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cache/CacheStore.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"

namespace velkaro {

// Where the chart and period view models keep the server's replies: the object cache's store
// that lives as long as the process, each entry for fifteen minutes after it was written.
class ChartCache {
 public:
  // Between the parts of a key made of a period or a data kind and a number.
  static constexpr std::string_view KeySeparator = "_";

  ChartCache() = delete;

  static platform::cache::CacheStore& Store();
  // The key of one period's reply for a number: the prefix, the period's whole days, the
  // separator and the number.
  static std::string PeriodKey(std::string_view prefix, platform::core::TimeSpan period,
                               int64_t number);
  // Fifteen minutes from now.
  static platform::core::DateTimeOffset Expiry();
};

}  // namespace velkaro
