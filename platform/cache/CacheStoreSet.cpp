#include "platform/cache/CacheStoreSet.h"

#include <exception>
#include <future>
#include <string>

#include "platform/cache/MemoryBackend.h"
#include "platform/cache/ProtectedBackend.h"
#include "platform/cache/SqliteBackend.h"
#include "platform/cache/UnavailableBackend.h"
#include "platform/core/PrivateFolders.h"
#include "platform/locator/Locator.h"

namespace platform::cache {
namespace {

std::unique_ptr<CacheStore> FileStore(const std::string& name, const std::filesystem::path& file) {
  return std::make_unique<CacheStore>(name, std::make_unique<SqliteBackend>(file.string()));
}

std::unique_ptr<IStoreBackend> ProtectedOrUnavailable(const std::filesystem::path& file,
                                                      const std::filesystem::path& keyFile) {
  try {
    return ProtectedBackend::Open(file, keyFile);
  } catch (const std::exception& error) {
    locator::Locator::Current().GetLogger<CacheStoreSet>()->Error(
        error, "The protected store cannot be opened; it fails every operation until restarted.");
    return std::make_unique<UnavailableBackend>(std::current_exception());
  }
}

}  // namespace

CacheStoreSet::CacheStoreSet(const std::filesystem::path& storageFolder,
                             const std::filesystem::path& keyFile) {
  core::CreatePrivateFolders(storageFolder);
  // The files are opened side by side: on a first start each waits for its new tables to reach
  // storage, and those waits need not follow one another. An error is still the first store's.
  auto localMachine = std::async(std::launch::async, [&storageFolder] {
    return FileStore("machine", storageFolder / "machine.db");
  });
  auto secure = std::async(std::launch::async, [&storageFolder, &keyFile] {
    return std::make_unique<CacheStore>(
        "secure", ProtectedOrUnavailable(storageFolder / "secure.db", keyFile));
  });
  userAccount_ = FileStore("user", storageFolder / "user.db");
  localMachine_ = localMachine.get();
  secure_ = secure.get();
  inMemory_ = std::make_unique<CacheStore>("memory", std::make_unique<MemoryBackend>());
}

}  // namespace platform::cache
