#pragma once

#include <filesystem>
#include <memory>

#include "platform/cache/CacheStore.h"

namespace platform::cache {

// The four stores of one application. The protected store stands or falls alone: when it cannot
// be opened, one error is logged, each of its operations fails with CacheStoreError until the
// next start, and the other three work as ever.
class CacheStoreSet {
 public:
  // Store files go to storageFolder, created when missing; the protected store's key to keyFile.
  CacheStoreSet(const std::filesystem::path& storageFolder, const std::filesystem::path& keyFile);

  CacheStore& UserAccount() { return *userAccount_; }
  CacheStore& LocalMachine() { return *localMachine_; }
  CacheStore& Secure() { return *secure_; }
  CacheStore& InMemory() { return *inMemory_; }

 private:
  std::unique_ptr<CacheStore> userAccount_;
  std::unique_ptr<CacheStore> localMachine_;
  std::unique_ptr<CacheStore> secure_;
  std::unique_ptr<CacheStore> inMemory_;
};

}  // namespace platform::cache
