#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

  // The unexpired value; otherwise fetch's result, stored with the expiry. fetch starts on the
  // thread pool; when it fails nothing is stored and the call fails with its failure. A value
  // that no longer reads as T is fetched again.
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
      backend_->Write(key, StoredEntry{Serializer()->Serialize(created), std::nullopt});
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

  template <class R, class F>
  async::Task<R> Run(CacheOperation operation, std::vector<std::string> keys, F job) {
    // Completed here, in the order issued, with what awaits it posted to the pool.
    async::TaskCompletionSource<R> source(async::ContinuationThread::ThreadPool);
    worker_->Post(
        [this, operation, keys = std::move(keys), source, job = std::move(job)]() mutable {
          auto call = [&]() -> R {
            FailIfInjected(operation, keys);
            return job();
          };
          std::move(source).TrySetFromCall(call);
        });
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
  async::Task<std::optional<T>> TryGet(std::string key) {
    return Run<std::optional<T>>(CacheOperation::Read, {key},
                                 [this, key] { return TryReadAs<T>(key); });
  }

  // Lambdas stay out of this coroutine's own expressions: g++ 12 mishandles their captures there.
  template <class T>
  static async::Task<T> FetchThrough(CacheStore* store, std::string key,
                                     std::function<async::Task<T>()> fetch, int64_t expires) {
    std::optional<T> cached = co_await store->TryGet<T>(key).ResumeOffMain();
    if (cached) co_return std::move(*cached);
    T fetched = co_await async::RunOnThreadPool(std::move(fetch)).ResumeOffMain();
    co_await store->Store(key, fetched, expires).ResumeOffMain();
    co_return fetched;
  }

  static std::shared_ptr<const json::JsonSerializer> Serializer();
  static int64_t NowTicks();

  async::Task<> Write(std::string key, std::string text, std::optional<int64_t> expires);
  // Throws KeyNotFoundError for a missing or expired entry.
  std::string ReadText(const std::string& key);
  std::optional<std::string> ReadFresh(const std::string& key);
  void FailIfInjected(CacheOperation operation, const std::vector<std::string>& keys);

  std::string name_;
  std::unique_ptr<IStoreBackend> backend_;
  std::mutex injectedMutex_;
  std::array<Injection, 4> injected_{};
  // Last member: its thread stops before the backend goes.
  std::unique_ptr<async::ThreadPool> worker_;
};

}  // namespace platform::cache
