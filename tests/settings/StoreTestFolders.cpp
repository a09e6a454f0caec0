#include "StoreTestFolders.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/cache/ObjectCache.h"
#include "platform/ios/common/DeviceFolders.h"

namespace velkaro::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-stores-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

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
