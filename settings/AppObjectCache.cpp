#include "settings/AppObjectCache.h"

#include <string>

#include "platform/cache/ObjectCache.h"

namespace velkaro {

void AppObjectCache::EnsureInitialized() {
  // Asks the cache itself, so that a cache set up anew (as tests do) gets the name again.
  if (platform::cache::ObjectCache::IsInitialized()) return;
  platform::cache::ObjectCache::SetApplicationName(std::string(CacheApplicationName));
  platform::cache::ObjectCache::Initialize();
}

platform::cache::CacheStore& AppObjectCache::UserAccount() {
  EnsureInitialized();
  return platform::cache::ObjectCache::UserAccount();
}

}  // namespace velkaro
