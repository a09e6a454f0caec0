#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/cache/ObjectCache.h"

namespace velkaro::test {
namespace {

// The object cache is set up once per process: this run's stores live in a folder of their own,
// removed at the end.
class CacheFolderEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velkaro-server-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    platform::cache::ObjectCache::SetStorageDirectory(folder_ / "Caches");
    platform::cache::ObjectCache::SetKeyDirectory(folder_ / "Keychain");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

[[maybe_unused]] const auto* const cacheFolder =
    ::testing::AddGlobalTestEnvironment(new CacheFolderEnvironment);

}  // namespace
}  // namespace velkaro::test
