#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/Task.h"
#include "settings/IKeyValueStore.h"

namespace velkaro {

// The value stored under the key; when it cannot be read (no entry yet, or a text that does not
// read as T), create's value, stored under the key first. A failure of create or of the write
// fails the task. Never resumes on the main thread.
template <class T>
platform::async::Task<T> GetOrCreateAsync(std::shared_ptr<IKeyValueStore> store, std::string key,
                                          std::function<T()> create) {
  std::optional<T> stored;
  try {
    stored.emplace(co_await store->GetAsync<T>(key).ResumeOffMain());
  } catch (...) {
    stored.reset();
  }
  if (stored) co_return std::move(*stored);
  T created = create();
  co_await store->SetAsync<T>(key, created).ResumeOffMain();
  co_return created;
}

}  // namespace velkaro
