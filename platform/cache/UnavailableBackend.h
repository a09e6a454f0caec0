#pragma once

#include <exception>

#include "platform/cache/IStoreBackend.h"

namespace platform::cache {

// Stands for a backend that could not be opened: it holds nothing, and each read, write and
// removal fails with CacheStoreError carrying why it could not be opened.
class UnavailableBackend final : public IStoreBackend {
 public:
  explicit UnavailableBackend(std::exception_ptr cause);

  std::optional<StoredEntry> Read(const std::string& key) override;
  void Write(const std::string& key, const StoredEntry& entry) override;
  void Remove(const std::vector<std::string>& keys) override;
  // Nothing was written and nothing is kept, so there is nothing to do.
  void Flush() override {}
  void RemoveExpired(int64_t) override {}

 private:
  [[noreturn]] void Fail() const;

  std::exception_ptr cause_;
};

}  // namespace platform::cache
