#include "StoreTestFolders.h"

#include <memory>
#include <optional>

#include "platform/cache/ObjectCache.h"
#include "platform/ios/common/DeviceFolders.h"

namespace velkaro::test {

namespace {

class CacheFolderEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<TempFolder>();
    platform::cache::ObjectCache::SetStorageDirectory(folder_->Path() / "Caches");
    platform::cache::ObjectCache::SetKeyDirectory(folder_->Path() / "Keychain");
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<TempFolder> folder_;
};

[[maybe_unused]] const auto* const cacheFolder =
    ::testing::AddGlobalTestEnvironment(new CacheFolderEnvironment);

}  // namespace

void DeviceTest::SetUp() { platform::ios::DeviceFolders::SetRoot(device_.Path()); }

void DeviceTest::TearDown() { platform::ios::DeviceFolders::SetRoot(std::nullopt); }

}  // namespace velkaro::test
