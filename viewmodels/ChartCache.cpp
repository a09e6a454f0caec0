/*
 * Gives chart view models one in-memory store, with common keys and expiry times.
 */
#include "viewmodels/ChartCache.h"

#include <fmt/format.h>

#include "platform/cache/ObjectCache.h"
#include "platform/core/TimeSpan.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

platform::cache::CacheStore& ChartCache::Store() {
  // Runs on each access, so no caller gets the store before it is set up.
  AppObjectCache::EnsureInitialized();
  return platform::cache::ObjectCache::InMemory();
}

std::string ChartCache::PeriodKey(std::string_view prefix, platform::core::TimeSpan period,
                                  int64_t number) {
  // Prefix "p", 7 days and number 42 give "p7_42".
  return fmt::format("{}{}{}{}", prefix, period.Days(), KeySeparator, number);
}

platform::core::DateTimeOffset ChartCache::Expiry() {
  return platform::core::DateTimeOffset::Now() + platform::core::TimeSpan::FromMinutes(15);
}

}  // namespace velkaro
