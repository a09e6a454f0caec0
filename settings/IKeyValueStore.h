#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/json/JsonSerializer.h"

namespace velkaro {

// A stored JSON text as a store that takes values over from another store sees it.
struct StoredText {
  std::string Json;
  // False for a value that must stay in the store that holds it, such as one kept protected.
  bool Movable = true;
};

// Typed values under text keys. A store keeps each value as the JSON text of the app's one
// serializer; the typed forms below turn values into that text and back, so every store reads
// what any other store wrote.
class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;

  // The stored JSON text; fails with core::KeyNotFoundError when the key has no entry.
  virtual platform::async::Task<std::string> GetTextAsync(std::string key) = 0;
  // Replaces any earlier value of the key.
  virtual platform::async::Task<> SetTextAsync(std::string key, std::string json) = 0;
  virtual platform::async::Task<> RemoveAsync(std::string key) = 0;
  // What GetTextAsync gives, and whether the value may be moved out of this store; every value
  // may unless the store says otherwise. Fails as GetTextAsync.
  virtual platform::async::Task<StoredText> GetStoredTextAsync(std::string key);

  // A value that does not serialize gives a failed task; nothing is thrown at the call.
  template <class T>
  platform::async::Task<> SetAsync(std::string key, const T& value) {
    std::string json;
    try {
      json = platform::json::JsonSerializer::Default()->Serialize(value);
    } catch (...) {
      return platform::async::Task<>::FromError(std::current_exception());
    }
    return SetTextAsync(std::move(key), std::move(json));
  }

  // Fails like GetTextAsync, and with json::JsonError when the text does not read as T. The
  // text is read on the thread that completes the read, so a store that completes at once gives
  // a completed task.
  template <class T>
  platform::async::Task<T> GetAsync(std::string key) {
    platform::async::Task<std::string> text = GetTextAsync(std::move(key));
    platform::async::TaskCompletionSource<T> source;
    text.OnCompleted([text, source]() mutable {
      auto read = [&text] {
        return platform::json::JsonSerializer::Default()->Deserialize<T>(text.Result());
      };
      std::move(source).TrySetFromCall(read);
    });
    return source.GetTask();
  }
};

}  // namespace velkaro
