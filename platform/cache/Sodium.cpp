/*
 * Runs sodium_init once per process and keeps its result, so after a failure every call throws.
 */
#include "platform/cache/Sodium.h"

#include <sodium.h>

#include "platform/cache/CacheStoreError.h"

namespace platform::cache {

void EnsureSodium() {
  static const int result = sodium_init();
  if (result < 0) throw CacheStoreError("The encryption library could not be initialised.");
}

}  // namespace platform::cache
