#include "settings/SharedAsyncService.h"

#include <boost/json/value.hpp>
#include <optional>
#include <utility>

#include "platform/async/Gated.h"
#include "platform/cache/CacheStore.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/json/JsonText.h"
#include "platform/locator/Locator.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

namespace {

using platform::async::AsyncSemaphore;
using platform::async::RunGated;
using platform::async::Task;
using platform::cache::CacheStore;
using platform::cache::ObjectCache;

// The stores are looked up at every use; the cache owns them.
CacheStore& CacheStoreA() { return ObjectCache::UserAccount(); }
CacheStore& CacheStoreB() { return ObjectCache::LocalMachine(); }
CacheStore& CacheStoreC() { return ObjectCache::Secure(); }
CacheStore& CacheStoreD() { return ObjectCache::InMemory(); }

// The cache keeps each value as the serializer's text of the value itself; going through the
// JSON value keeps entries written here identical to entries written with the value's own type.
// The cache owns its stores for the process.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
Task<std::string> ReadText(CacheStore& store, std::string key) {
  const boost::json::value value =
      co_await store.Get<boost::json::value>(std::move(key)).ResumeOffMain();
  co_return platform::json::WriteJson(value);
}

// Only a missing entry moves the read on: a store that holds the key but cannot read it must not
// be passed over for an older copy elsewhere.
// The cache owns its stores for the process.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
Task<std::optional<std::string>> ReadCachedIfPresent(CacheStore& store, std::string key) {
  std::optional<std::string> text;
  try {
    text = co_await ReadText(store, std::move(key)).ResumeOffMain();
  } catch (const platform::core::KeyNotFoundError&) {
    text.reset();
  }
  co_return text;
}

Task<StoredText> ReadFromStores(std::string key) {
  if (auto text = co_await ReadCachedIfPresent(CacheStoreA(), key).ResumeOffMain())
    co_return StoredText{*text};
  if (auto text = co_await ReadCachedIfPresent(CacheStoreB(), key).ResumeOffMain())
    co_return StoredText{*text};
  // The secure store keeps what must not reach the plain stores, the shared suite among them.
  std::string text = co_await ReadText(CacheStoreC(), key).ResumeOffMain();
  co_return StoredText{std::move(text), false};
}

Task<std::string> JsonOf(Task<StoredText> read) {
  co_return (co_await std::move(read).ResumeOffMain()).Json;
}

Task<> WriteToStore(std::string key, std::string json) {
  const boost::json::value value = platform::json::ParseJson(json);
  co_await CacheStoreA().Insert(std::move(key), value).ResumeOffMain();
  co_await CacheStoreA().Flush().ResumeOffMain();
}

Task<> RemoveFromStores(std::string key) {
  co_await CacheStoreA().Invalidate(key).ResumeOffMain();
  co_await CacheStoreB().Invalidate(key).ResumeOffMain();
  co_await CacheStoreD().Invalidate(key).ResumeOffMain();
  co_await CacheStoreC().Invalidate(key).ResumeOffMain();
}

}  // namespace

SharedAsyncService::SharedAsyncService() : gate_(std::make_shared<AsyncSemaphore>(1, 1)) {
  AppObjectCache::EnsureInitialized();
  platform::locator::Locator::Current().GetLogger<SharedAsyncService>()->Info(
      "SharedAsyncService created");
}

Task<std::string> SharedAsyncService::GetTextAsync(std::string key) {
  return RunGated<std::string>(gate_,
                               [key = std::move(key)] { return JsonOf(ReadFromStores(key)); });
}

Task<StoredText> SharedAsyncService::GetStoredTextAsync(std::string key) {
  return RunGated<StoredText>(gate_, [key = std::move(key)] { return ReadFromStores(key); });
}

Task<> SharedAsyncService::SetTextAsync(std::string key, std::string json) {
  return RunGated<void>(
      gate_, [key = std::move(key), json = std::move(json)] { return WriteToStore(key, json); });
}

Task<> SharedAsyncService::RemoveAsync(std::string key) {
  return RunGated<void>(gate_, [key = std::move(key)] { return RemoveFromStores(key); });
}

}  // namespace velkaro
