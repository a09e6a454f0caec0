#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cache/StoredEntry.h"

namespace platform::cache {

// Where a store keeps its entries. Called from the store's one worker thread only.
class IStoreBackend {
 public:
  virtual ~IStoreBackend() = default;

  virtual std::optional<StoredEntry> Read(const std::string& key) = 0;
  virtual void Write(const std::string& key, const StoredEntry& entry) = 0;
  // Keys without an entry are skipped.
  virtual void Remove(const std::vector<std::string>& keys) = 0;
  // Returns once every write so far is on storage.
  virtual void Flush() = 0;
  virtual void RemoveExpired(int64_t utcTicks) = 0;
};

}  // namespace platform::cache
