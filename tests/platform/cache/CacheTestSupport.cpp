#include "CacheTestSupport.h"

#include <fstream>
#include <iterator>

#include "platform/cache/InstallationKey.h"
#include "platform/cache/MemoryBackend.h"
#include "platform/cache/ProtectedBackend.h"
#include "platform/cache/SqliteBackend.h"

namespace platform::cache::test {

std::unique_ptr<CacheStore> MakeStore(StoreKind kind, const std::filesystem::path& folder) {
  switch (kind) {
    case StoreKind::Memory:
      return std::make_unique<CacheStore>("memory", std::make_unique<MemoryBackend>());
    case StoreKind::File:
      return std::make_unique<CacheStore>(
          "file", std::make_unique<SqliteBackend>((folder / "store.db").string()));
    case StoreKind::Protected:
      ProtectedBackend::PrepareFile(folder / "secure.db");
      return std::make_unique<CacheStore>(
          "protected", std::make_unique<ProtectedBackend>(
                           std::make_unique<SqliteBackend>((folder / "secure.db").string()),
                           InstallationKey::LoadOrCreate(folder / "keys" / "test.key")));
  }
  return nullptr;
}

std::string AllBytes(const std::filesystem::path& folder) {
  std::string bytes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return bytes;
}

}  // namespace platform::cache::test
