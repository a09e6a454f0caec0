/*
 * Queues each operation as a job on a single worker thread, so the backend and the fetch counts
 * need no lock. Injected failures are armed from callers' threads, so a mutex guards them. A fetch
 * takes two jobs: BeginFetch notes the key's write count, and EndFetch stores the fetched text
 * only if that count has not moved.
 */
#include "platform/cache/CacheStore.h"

#include <algorithm>

#include "platform/cache/CacheStoreError.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"

namespace platform::cache {

// The thread's name is built from name_ because the parameter has been moved from by then; name_
// is declared before worker_, so it is set first.
CacheStore::CacheStore(std::string name, std::unique_ptr<IStoreBackend> backend)
    : name_(std::move(name)),
      backend_(std::move(backend)),
      worker_(std::make_unique<async::ThreadPool>(1, "cache store " + name_)) {
  // Entries that expired while the program was not running go first.
  worker_->Post([this] { backend_->RemoveExpired(NowTicks()); });
}

CacheStore::~CacheStore() { worker_.reset(); }

std::shared_ptr<const json::JsonSerializer> CacheStore::Serializer() {
  return json::JsonSerializer::Default();
}

int64_t CacheStore::NowTicks() { return core::CurrentClock()->UtcNowTicks(); }

async::Task<> CacheStore::Write(std::string key, std::string text, std::optional<int64_t> expires) {
  return Run<void>(CacheOperation::Insert, {key},
                   [this, key, text = std::move(text), expires]() mutable {
                     WriteEntry(key, StoredEntry{std::move(text), expires});
                   });
}

// Counts before writing, so even a write that throws makes a fetch in progress drop its text.
void CacheStore::WriteEntry(const std::string& key, StoredEntry entry) {
  CountWrite(key);
  backend_->Write(key, std::move(entry));
}

// With no other fetch of the key this returns 0. An Insert during the fetch raises Writes to 1,
// and EndFetch, still holding 0, discards its text.
uint64_t CacheStore::BeginFetch(const std::string& key) {
  Fetching& fetching = fetching_[key];
  ++fetching.Fetches;
  return fetching.Writes;
}

void CacheStore::CountWrite(const std::string& key) {
  if (const auto found = fetching_.find(key); found != fetching_.end()) ++found->second.Writes;
}

// Goes through Post, not Run: an injected failure may be thrown only after this fetch has been
// uncounted. Needs an earlier BeginFetch for the key, whose entry lasts until its last fetch ends.
async::Task<> CacheStore::EndFetch(std::string key, uint64_t seenWrites,
                                   std::optional<std::string> text, int64_t expires) {
  return Post<void>(
      [this, key = std::move(key), seenWrites, text = std::move(text), expires]() mutable {
        const auto found = fetching_.find(key);
        const bool overtaken = found->second.Writes != seenWrites;
        if (--found->second.Fetches == 0) fetching_.erase(found);
        if (!text || overtaken) return;
        FailIfInjected(CacheOperation::Insert, {key});
        backend_->Write(key, StoredEntry{std::move(*text), expires});
      });
}

async::Task<> CacheStore::Invalidate(std::string key) {
  return Invalidate(std::vector<std::string>{std::move(key)});
}

async::Task<> CacheStore::Invalidate(std::vector<std::string> keys) {
  return Run<void>(CacheOperation::Invalidate, keys, [this, keys] {
    for (const std::string& key : keys) CountWrite(key);
    backend_->Remove(keys);
  });
}

async::Task<> CacheStore::Flush() {
  // With no keys passed, a failure armed for a particular key never matches a flush and stays
  // armed.
  return Run<void>(CacheOperation::Flush, {}, [this] { backend_->Flush(); });
}

// Each kind of operation has one slot, so arming it again replaces the earlier failure.
void CacheStore::FailNext(CacheOperation operation) {
  std::lock_guard lock(injectedMutex_);
  injected_[static_cast<std::size_t>(operation)] = {true, std::nullopt};
}

void CacheStore::FailNext(CacheOperation operation, std::string key) {
  std::lock_guard lock(injectedMutex_);
  injected_[static_cast<std::size_t>(operation)] = {true, std::move(key)};
}

void CacheStore::FailIfInjected(CacheOperation operation, const std::vector<std::string>& keys) {
  {
    std::lock_guard lock(injectedMutex_);
    Injection& injection = injected_[static_cast<std::size_t>(operation)];
    if (!injection.Armed) return;
    if (injection.Key && std::ranges::find(keys, *injection.Key) == keys.end()) return;
    // Disarmed before the throw, so only one operation fails.
    injection = {};
  }
  throw CacheStoreError("Injected failure of store " + name_ + ".");
}

std::optional<std::string> CacheStore::ReadFresh(const std::string& key) {
  auto entry = backend_->Read(key);
  if (!entry) return std::nullopt;
  if (entry->IsExpiredAt(NowTicks())) {
    // Not counted as a write: dropping an expired entry gives the key nothing newer than a fetch's
    // result.
    backend_->Remove({key});
    return std::nullopt;
  }
  return std::move(entry->Value);
}

std::string CacheStore::ReadText(const std::string& key) {
  auto text = ReadFresh(key);
  if (!text) {
    throw core::KeyNotFoundError("The key " + key + " is not in store " + name_ + ".");
  }
  return std::move(*text);
}

}  // namespace platform::cache
