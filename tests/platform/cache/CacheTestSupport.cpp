/*
 * Gives the cache tests a store of each StoreKind, the raw bytes of whatever was written under a
 * folder, and a count of logged errors. MakeStore puts its files under fixed names in the given
 * folder, so a second call on that folder opens what the first one wrote. CapturedLogs takes over
 * the process-wide log sink while it lives.
 */
#include "CacheTestSupport.h"

#include <fstream>
#include <iterator>

#include "platform/cache/MemoryBackend.h"
#include "platform/cache/ProtectedBackend.h"
#include "platform/cache/SqliteBackend.h"
#include "platform/locator/LogManager.h"

namespace platform::cache::test {

std::string StoreKindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::Memory:
      return "Memory";
    case StoreKind::File:
      return "File";
    case StoreKind::Protected:
      break;
  }
  return "Protected";
}

void PrintTo(StoreKind kind, std::ostream* out) { *out << StoreKindName(kind); }

std::unique_ptr<CacheStore> MakeStore(StoreKind kind, const std::filesystem::path& folder) {
  switch (kind) {
    case StoreKind::Memory:
      return std::make_unique<CacheStore>("memory", std::make_unique<MemoryBackend>());
    case StoreKind::File:
      return std::make_unique<CacheStore>(
          "file", std::make_unique<SqliteBackend>((folder / "store.db").string()));
    case StoreKind::Protected:
      return std::make_unique<CacheStore>(
          "protected", ProtectedBackend::Open(folder / "secure.db", folder / "keys" / "test.key"));
  }
  return nullptr;
}

std::string AllBytes(const std::filesystem::path& folder) {
  std::string bytes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Subfolders such as "keys" turn up in the recursive walk too, and have no bytes to read.
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return bytes;
}

CapturedLogs::CapturedLogs() { locator::LogManager::Instance()->SetSink(sink_); }

// Sets null, not the sink that was there before, so two of these must not overlap.
CapturedLogs::~CapturedLogs() { locator::LogManager::Instance()->SetSink(nullptr); }

std::size_t CapturedLogs::Errors() const {
  std::size_t count = 0;
  for (const auto& record : sink_->Records()) {
    if (record.Level == locator::LogLevel::Error) ++count;
  }
  return count;
}

}  // namespace platform::cache::test
