#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "settings/IKeyValueStore.h"

namespace velkaro::testing {

// A key-value store in memory whose reads can be held back until Open, and whose writes can fail.
class MemoryStore final : public IKeyValueStore {
 public:
  // Reads complete at once unless held.
  explicit MemoryStore(bool holdReads = false);

  platform::async::Task<std::string> GetTextAsync(std::string key) override;
  platform::async::Task<> SetTextAsync(std::string key, std::string json) override;
  platform::async::Task<> RemoveAsync(std::string key) override;

  void Put(const std::string& key, std::string json);
  std::optional<std::string> Find(const std::string& key) const;
  void Open();

  std::atomic<bool> FailWrites{false};

 private:
  static platform::async::Task<std::string> Read(platform::async::Task<> opened,
                                                 const MemoryStore* store, std::string key);

  mutable std::mutex mutex_;
  std::map<std::string, std::string> entries_;
  platform::async::TaskCompletionSource<> opened_;
};

}  // namespace velkaro::testing
