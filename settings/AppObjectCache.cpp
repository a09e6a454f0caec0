#include "settings/AppObjectCache.h"

#include <mutex>
#include <string>

#include "platform/cache/ObjectCache.h"

namespace velkaro {

void AppObjectCache::EnsureInitialized() {
  static std::mutex mutex;
  static bool initialized = false;
  std::lock_guard lock(mutex);
  if (initialized) return;
  platform::cache::ObjectCache::SetApplicationName(std::string(CacheApplicationName));
  platform::cache::ObjectCache::Initialize();
  initialized = true;
}

platform::cache::CacheStore& AppObjectCache::UserAccount() {
  EnsureInitialized();
  return platform::cache::ObjectCache::UserAccount();
}

}  // namespace velkaro
