#pragma once

#include <filesystem>
#include <string>

#include "platform/cache/CacheStore.h"

namespace platform::cache {

// The process's keyed object cache and its four stores.
//
// Set the application name, then call Initialize; it sets the cache up once however many
// threads call it, and no store exists before it has finished. Store files go to the storage
// folder (SetStorageDirectory, else $VELKARO_CACHE_DIR, else the device's Library/Caches), one
// subfolder per application; the protected store's key file goes to the key folder
// (SetKeyDirectory, else $VELKARO_KEY_DIR, else the device's Keychain folder). The device folder
// is $VELKARO_DEVICE_DIR, else ~/.local/share/velkaro/device.
class ObjectCache {
 public:
  // A plain folder name; one with a path separator or "." / ".." throws ArgumentError.
  static void SetApplicationName(std::string name);
  static std::string ApplicationName();
  // Take effect at Initialize.
  static void SetStorageDirectory(std::filesystem::path folder);
  static void SetKeyDirectory(std::filesystem::path folder);

  // Without an application name: InvalidOperationError. A failure leaves the cache
  // uninitialised, so a later call tries again. A protected store that cannot be opened is no
  // such failure: that store alone fails its operations (see CacheStoreSet).
  static void Initialize();
  static bool IsInitialized();
  // Closes the stores once their queued work is done and forgets the application name, so that
  // the next Initialize sets the cache up anew; for tests. The folders set stay. Nothing may use
  // a store then, nor keep one.
  static void Reset();

  // Each throws InvalidOperationError before Initialize has finished.
  // Survives restarts: user settings and state.
  static CacheStore& UserAccount();
  // Survives restarts: data kept for this machine.
  static CacheStore& LocalMachine();
  // Survives restarts, encrypted: credentials and tokens.
  static CacheStore& Secure();
  // Lives as long as the process.
  static CacheStore& InMemory();
};

}  // namespace platform::cache
