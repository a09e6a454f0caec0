#pragma once

#include <memory>
#include <string>

#include "platform/async/AsyncSemaphore.h"
#include "platform/async/Task.h"
#include "settings/IKeyValueStore.h"

namespace velkaro {

// The older key-value store, over the keyed object cache. Writes go to the user-account store,
// which survives restarts. A read falls back from it to the machine store and then to the secure
// store, but only past a store without an entry for the key: any other failure is the read's.
// A value read from the secure store is not movable: it is served, never taken elsewhere.
// Removals clear all four stores. The operations of one instance run one at a time.
class SharedAsyncService final : public IKeyValueStore {
 public:
  // Sets up the object cache first when this is the process's first use of it.
  SharedAsyncService();

  platform::async::Task<std::string> GetTextAsync(std::string key) override;
  platform::async::Task<> SetTextAsync(std::string key, std::string json) override;
  platform::async::Task<> RemoveAsync(std::string key) override;
  platform::async::Task<StoredText> GetStoredTextAsync(std::string key) override;

 private:
  // Shared with running operations, so one that outlives the service still releases it.
  std::shared_ptr<platform::async::AsyncSemaphore> gate_;
};

}  // namespace velkaro
