/*
 * Keeps entries in one map member behind the IStoreBackend interface, so Flush has nothing to
 * write out and destroying the object drops all it held.
 */
#pragma once

#include <map>

#include "platform/cache/IStoreBackend.h"

namespace platform::cache {

// Entries that live as long as the process.
class MemoryBackend final : public IStoreBackend {
 public:
  std::optional<StoredEntry> Read(const std::string& key) override;
  void Write(const std::string& key, const StoredEntry& entry) override;
  void Remove(const std::vector<std::string>& keys) override;
  void Flush() override {}
  void RemoveExpired(int64_t utcTicks) override;

 private:
  std::map<std::string, StoredEntry> entries_;
};

}  // namespace platform::cache
