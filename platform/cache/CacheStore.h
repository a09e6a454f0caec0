#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/cache/CacheOperation.h"
#include "platform/cache/IStoreBackend.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"

namespace platform::cache {

// A named store of typed values under text keys, each with an optional expiry.
//
// Values are kept as the JSON text of the default serializer and read back as whatever type the
// reader asks for. Every operation runs on the store's own thread, in the order issued, and its
// task completes there: no operation needs the main thread. Code that awaited a task of the
// store goes on elsewhere (the pool, or the main loop for an await made there), so it may use
// the store again, block on it or let it go. Reading a key that is missing or has
// expired (now >= expiry, on the current clock) fails with core::KeyNotFoundError; a value that
// does not read as the type fails with json::JsonError; a store that cannot do its work fails
// with CacheStoreError or sql::SqlError.
class CacheStore {
 public:
  CacheStore(std::string name, std::unique_ptr<IStoreBackend> backend);
  // Finishes the operations already issued. A GetOrFetch still fetching issues its write later,
  // so a store goes only once its callers are done with it.
  ~CacheStore();
  CacheStore(const CacheStore&) = delete;
  CacheStore& operator=(const CacheStore&) = delete;

  const std::string& Name() const { return name_; }

  template <class T>
  async::Task<> Insert(std::string key, const T& value) {
    return Store(std::move(key), value, std::nullopt);
  }
  template <class T>
  async::Task<> Insert(std::string key, const T& value, core::DateTimeOffset absoluteExpiration) {
    return Store(std::move(key), value, absoluteExpiration.UtcTicks());
  }
  // Expires that long after now; a span of zero or less stores an entry already expired.
  template <class T>
  async::Task<> Insert(std::string key, const T& value, core::TimeSpan expiresIn) {
    return Store(std::move(key), value, NowTicks() + expiresIn.Ticks());
  }

  template <class T>
  async::Task<T> Get(std::string key) {
    return Run<T>(CacheOperation::Read, {key}, [this, key] { return ReadAs<T>(key); });
  }

  // The unexpired value; otherwise fetch's result, stored with the expiry unless the key was
  // written or removed after the read: what the key was given meanwhile is newer. The caller
  // gets fetch's result either way. fetch starts on the thread pool; when it fails nothing is
  // stored and the call fails with its failure. A value that no longer reads as T is fetched
  // again.
  template <class T>
  async::Task<T> GetOrFetch(std::string key, std::function<async::Task<T>()> fetch,
                            core::DateTimeOffset absoluteExpiration) {
    return FetchThrough<T>(this, std::move(key), std::move(fetch), absoluteExpiration.UtcTicks());
  }

  // The value; otherwise create's result, stored without expiry. Runs as one operation of the
  // store, create included, so it completes without the main thread.
  template <class T>
  async::Task<T> GetOrCreate(std::string key, std::function<T()> create) {
    return Run<T>(CacheOperation::Read, {key}, [this, key, create = std::move(create)] {
      if (auto value = TryReadAs<T>(key)) return std::move(*value);
      T created = create();
      FailIfInjected(CacheOperation::Insert, {key});
      WriteEntry(key, StoredEntry{Serializer()->Serialize(created), std::nullopt});
      return created;
    });
  }

  async::Task<> Invalidate(std::string key);
  // Completes once every key is removed.
  async::Task<> Invalidate(std::vector<std::string> keys);
  // Completes once every write issued before it is on storage.
  async::Task<> Flush();

  // Makes the next operation of that kind fail with CacheStoreError.
  void FailNext(CacheOperation operation);
  // The same for the next operation of that kind on key, also when it removes other keys with it;
  // operations on other keys go on.
  void FailNext(CacheOperation operation, std::string key);

 private:
  // Some armed failure of a kind of operation, on any key or on that one.
  struct Injection {
    bool Armed = false;
    std::optional<std::string> Key;
  };

  // What GetOrFetch read: the value, or else the count of writes of the key at the read.
  template <class T>
  struct FetchStart {
    std::optional<T> Cached;
    uint64_t SeenWrites = 0;
  };

  // The writes and removals of a key some GetOrFetch is fetching, since the first of them read.
  struct Fetching {
    int Fetches = 0;
    uint64_t Writes = 0;
  };

  template <class R, class F>
  async::Task<R> Run(CacheOperation operation, std::vector<std::string> keys, F job) {
    return Post<R>([this, operation, keys = std::move(keys), job = std::move(job)]() mutable {
      FailIfInjected(operation, keys);
      return job();
    });
  }

  template <class R, class F>
  async::Task<R> Post(F job) {
    // Completed here, in the order issued, with what awaits it posted to the pool.
    async::TaskCompletionSource<R> source(async::ContinuationThread::ThreadPool);
    worker_->Post(
        [source, job = std::move(job)]() mutable { std::move(source).TrySetFromCall(job); });
    return source.GetTask();
  }

  template <class T>
  async::Task<> Store(std::string key, const T& value, std::optional<int64_t> expires) {
    std::string text;
    try {
      text = Serializer()->Serialize(value);
    } catch (...) {
      return async::Task<>::FromError(std::current_exception());
    }
    return Write(std::move(key), std::move(text), expires);
  }

  template <class T>
  T ReadAs(const std::string& key) {
    return Serializer()->Deserialize<T>(ReadText(key));
  }

  // None for a missing or expired entry, or one that does not read as T.
  template <class T>
  std::optional<T> TryReadAs(const std::string& key) {
    const auto text = ReadFresh(key);
    if (!text) return std::nullopt;
    try {
      return Serializer()->Deserialize<T>(*text);
    } catch (const json::JsonError&) {
      return std::nullopt;
    }
  }

  template <class T>
  async::Task<FetchStart<T>> ReadForFetch(std::string key) {
    return Run<FetchStart<T>>(CacheOperation::Read, {key}, [this, key] {
      FetchStart<T> start{TryReadAs<T>(key)};
      if (!start.Cached) start.SeenWrites = BeginFetch(key);
      return start;
    });
  }

  // Lambdas stay out of this coroutine's own expressions: g++ 12 mishandles their captures there.
  template <class T>
  static async::Task<T> FetchThrough(CacheStore* store, std::string key,
                                     std::function<async::Task<T>()> fetch, int64_t expires) {
    FetchStart<T> start = co_await store->ReadForFetch<T>(key).ResumeOffMain();
    if (start.Cached) co_return std::move(*start.Cached);
    std::optional<T> fetched;
    std::optional<std::string> text;
    std::exception_ptr failure;
    try {
      fetched.emplace(co_await async::RunOnThreadPool(std::move(fetch)).ResumeOffMain());
      text = Serializer()->Serialize(*fetched);
    } catch (...) {
      failure = std::current_exception();
    }
    co_await store->EndFetch(std::move(key), start.SeenWrites, std::move(text), expires)
        .ResumeOffMain();
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*fetched);
  }

  static std::shared_ptr<const json::JsonSerializer> Serializer();
  static int64_t NowTicks();

  async::Task<> Write(std::string key, std::string text, std::optional<int64_t> expires);
  // Stops counting for this fetch, and writes the fetched text (none when the fetch failed) if
  // nothing wrote or removed the key since the fetch's read.
  async::Task<> EndFetch(std::string key, uint64_t seenWrites, std::optional<std::string> text,
                         int64_t expires);
  // These three on the store's thread.
  void WriteEntry(const std::string& key, StoredEntry entry);
  // Starts counting the writes and removals of the key for a fetch; gives the count so far.
  uint64_t BeginFetch(const std::string& key);
  void CountWrite(const std::string& key);
  // Throws KeyNotFoundError for a missing or expired entry.
  std::string ReadText(const std::string& key);
  std::optional<std::string> ReadFresh(const std::string& key);
  void FailIfInjected(CacheOperation operation, const std::vector<std::string>& keys);

  std::string name_;
  std::unique_ptr<IStoreBackend> backend_;
  std::mutex injectedMutex_;
  std::array<Injection, 4> injected_{};
  // The store's thread alone uses it.
  std::map<std::string, Fetching, std::less<>> fetching_;
  // Last member: its thread stops before the backend goes.
  std::unique_ptr<async::ThreadPool> worker_;
};

}  // namespace platform::cache
