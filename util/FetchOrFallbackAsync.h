#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/async/Task.h"
#include "platform/cache/CacheStore.h"
#include "platform/rx/TaskObservables.h"

namespace velkaro {

// The store's value under the key, or the fallback when there is none or reading it fails in any
// way. The store is used only before the first suspension.
template <class T>
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
platform::async::Task<T> FetchOrFallbackAsync(platform::cache::CacheStore& store, std::string key,
                                              T fallback) {
  std::optional<T> fetched;
  try {
    fetched =
        co_await platform::rx::LastAsync(platform::rx::FromTask(store.Get<T>(std::move(key))));
  } catch (...) {
    // A missing, expired or unreadable value reads as the fallback.
  }
  co_return fetched ? std::move(*fetched) : std::move(fallback);
}

}  // namespace velkaro
