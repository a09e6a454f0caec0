#pragma once

#include <string_view>

namespace platform::cache {
class CacheStore;
}

namespace velkaro {

// The keyed object cache as the app uses it: under the app's own name, set up once per process
// before any of its stores is touched.
class AppObjectCache {
 public:
  static constexpr std::string_view CacheApplicationName = "Velkaro";

  // Runs the set-up once, however many threads call it; no caller returns before it is done.
  // A failed set-up is tried again by the next call.
  static void EnsureInitialized();

  // The store kept per user account, the set-up done first.
  static platform::cache::CacheStore& UserAccount();
};

}  // namespace velkaro
