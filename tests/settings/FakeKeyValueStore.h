#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "settings/IKeyValueStore.h"

namespace velkaro::test {

// The calls of several fake stores, in the order they were made.
class Journal {
 public:
  void Add(std::string line);
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A key-value store in memory that records every call, in one journal shared by several stores,
// and can fail or hold back chosen operations.
class FakeKeyValueStore final : public IKeyValueStore {
 public:
  enum class Operation { Get, Set, Remove };

  FakeKeyValueStore(std::string name, std::shared_ptr<Journal> journal);

  platform::async::Task<std::string> GetTextAsync(std::string key) override;
  platform::async::Task<> SetTextAsync(std::string key, std::string json) override;
  platform::async::Task<> RemoveAsync(std::string key) override;

  void Put(const std::string& key, std::string json);
  std::optional<std::string> Find(const std::string& key) const;
  // Every later call of the operation fails with a platform error.
  void Fail(Operation operation);
  // Reads complete only when ReleaseReads is called, with what was stored when they were made.
  void HoldReads();
  void ReleaseReads();

 private:
  void Note(const char* operation, const std::string& key);

  std::string name_;
  std::shared_ptr<Journal> journal_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> entries_;
  std::set<Operation> failing_;
  bool holdReads_ = false;
  struct HeldRead {
    std::string Key;
    std::optional<std::string> Value;
    platform::async::TaskCompletionSource<std::string> Source;
  };
  std::vector<HeldRead> held_;
};

}  // namespace velkaro::test
