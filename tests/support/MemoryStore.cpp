/*
 * Keeps settings in a map under a mutex and answers through tasks. Every asynchronous read first
 * awaits the task of opened_, while Put and Find reach the map directly, even when reads are held.
 */
#include "tests/support/MemoryStore.h"

#include <stdexcept>
#include <utility>

#include "platform/core/Error.h"

namespace velkaro::testing {

using platform::async::Task;

MemoryStore::MemoryStore(bool holdReads) {
  if (!holdReads) Open();
}

Task<std::string> MemoryStore::GetTextAsync(std::string key) {
  return Read(opened_.GetTask(), this, std::move(key));
}

Task<std::string> MemoryStore::Read(Task<> opened, const MemoryStore* store, std::string key) {
  // The lookup comes after the wait, so a held read sees what was put before Open. The store is a
  // plain pointer and must outlive the read.
  co_await opened;
  const std::optional<std::string> found = store->Find(key);
  if (!found) throw platform::core::KeyNotFoundError(key);
  co_return *found;
}

Task<> MemoryStore::SetTextAsync(std::string key, std::string json) {
  // A failing write comes back as a failed task and leaves the old entry as it was.
  if (FailWrites)
    return Task<>::FromError(std::make_exception_ptr(std::runtime_error("disk full")));
  Put(key, std::move(json));
  return Task<>::Completed();
}

Task<> MemoryStore::RemoveAsync(std::string key) {
  std::lock_guard lock(mutex_);
  entries_.erase(key);
  return Task<>::Completed();
}

void MemoryStore::Put(const std::string& key, std::string json) {
  std::lock_guard lock(mutex_);
  entries_[key] = std::move(json);
}

std::optional<std::string> MemoryStore::Find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void MemoryStore::Open() { opened_.TrySetResult(); }

}  // namespace velkaro::testing
