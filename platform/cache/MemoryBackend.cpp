/*
 * Keeps entries in a map without locking, as one worker thread makes all the calls. Read returns
 * expired entries too; the store checks expiry itself.
 */
#include "platform/cache/MemoryBackend.h"

namespace platform::cache {

std::optional<StoredEntry> MemoryBackend::Read(const std::string& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return {};
  // Returns a copy, so a caller may move the value out without emptying the stored entry.
  return found->second;
}

void MemoryBackend::Write(const std::string& key, const StoredEntry& entry) {
  entries_.insert_or_assign(key, entry);
}

void MemoryBackend::Remove(const std::vector<std::string>& keys) {
  for (const auto& key : keys) entries_.erase(key);
}

void MemoryBackend::RemoveExpired(int64_t utcTicks) {
  std::erase_if(entries_, [&](const auto& entry) { return entry.second.IsExpiredAt(utcTicks); });
}

}  // namespace platform::cache
