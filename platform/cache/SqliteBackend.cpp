/*
 * Maps each backend operation to one statement on the CacheEntryRow table, which the constructor
 * creates before anything can use it. Read does not look at the expiry, so an expired entry is
 * still returned until it is removed.
 */
#include "platform/cache/SqliteBackend.h"

#include "platform/cache/CacheEntryRow.h"

namespace platform::cache {

SqliteBackend::SqliteBackend(const std::string& path) : connection_(path) {
  connection_.CreateTable<CacheEntryRow>();
}

std::optional<StoredEntry> SqliteBackend::Read(const std::string& key) {
  auto rows =
      connection_.Table<CacheEntryRow>().Where(sql::Col(&CacheEntryRow::Key) == key).ToList();
  if (rows.empty()) return {};
  return StoredEntry{std::move(rows.front().Value), rows.front().Expires};
}

void SqliteBackend::Write(const std::string& key, const StoredEntry& entry) {
  connection_.InsertOrReplace(CacheEntryRow{key, entry.Value, entry.ExpiresUtcTicks});
}

void SqliteBackend::Remove(const std::vector<std::string>& keys) {
  connection_.Table<CacheEntryRow>().Where(sql::Col(&CacheEntryRow::Key).In(keys)).Delete();
}

void SqliteBackend::RemoveExpired(int64_t utcTicks) {
  // Inclusive, to agree with StoredEntry::IsExpiredAt: an entry that expires at 100 goes at 100,
  // not at 99.
  connection_.Table<CacheEntryRow>().Where(sql::Col(&CacheEntryRow::Expires) <= utcTicks).Delete();
}

void SqliteBackend::RemoveAll() { connection_.DeleteAll<CacheEntryRow>(); }

}  // namespace platform::cache
