#pragma once

#include <string>

#include "platform/cache/IStoreBackend.h"
#include "platform/sql/Connection.h"

namespace platform::cache {

// Entries in one SQLite file, so they survive restarts. Every write is committed at once.
class SqliteBackend final : public IStoreBackend {
 public:
  explicit SqliteBackend(const std::string& path);

  std::optional<StoredEntry> Read(const std::string& key) override;
  void Write(const std::string& key, const StoredEntry& entry) override;
  void Remove(const std::vector<std::string>& keys) override;
  void Flush() override {}
  void RemoveExpired(int64_t utcTicks) override;
  void RemoveAll();

 private:
  sql::Connection connection_;
};

}  // namespace platform::cache
