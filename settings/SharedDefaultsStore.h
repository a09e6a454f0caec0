#pragma once

#include <string>
#include <string_view>

#include "platform/ios/common/UserDefaults.h"
#include "platform/json/JsonSerializer.h"
#include "settings/IKeyValueStore.h"

namespace velkaro {

// The key-value store shared with the notification service: the user defaults of the app-group
// suite. Values are stored as JSON text, so an integer is its digits and an object the object's
// own text. The asynchronous forms do their work at once and return a completed task.
class SharedDefaultsStore final : public IKeyValueStore {
 public:
  // Opens the suite named by the build settings.
  SharedDefaultsStore();

  // Fails with core::KeyNotFoundError when the key has no entry, and with json::JsonError when
  // its text does not read as T.
  template <class T>
  T Get(std::string_view key) const {
    return platform::json::JsonSerializer::Default()->Deserialize<T>(GetText(key));
  }
  template <class T>
  void Set(std::string_view key, const T& value) {
    SetText(key, platform::json::JsonSerializer::Default()->Serialize(value));
  }
  void Remove(std::string_view key);

  std::string GetText(std::string_view key) const;
  void SetText(std::string_view key, std::string json);

  platform::async::Task<std::string> GetTextAsync(std::string key) override;
  platform::async::Task<> SetTextAsync(std::string key, std::string json) override;
  platform::async::Task<> RemoveAsync(std::string key) override;

 private:
  platform::ios::UserDefaults defaults_;
};

}  // namespace velkaro
