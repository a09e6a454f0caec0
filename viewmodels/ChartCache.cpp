#include "viewmodels/ChartCache.h"

#include "platform/cache/ObjectCache.h"
#include "platform/core/TimeSpan.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

platform::cache::CacheStore& ChartCache::Store() {
  AppObjectCache::EnsureInitialized();
  return platform::cache::ObjectCache::InMemory();
}

platform::core::DateTimeOffset ChartCache::Expiry() {
  return platform::core::DateTimeOffset::Now() + platform::core::TimeSpan::FromMinutes(15);
}

}  // namespace velkaro
