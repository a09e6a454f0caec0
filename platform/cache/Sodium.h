#pragma once

namespace platform::cache {

// Initialises libsodium once; throws CacheStoreError when it cannot.
void EnsureSodium();

}  // namespace platform::cache
