/*
 * Resolves the simulated device's folders from one root, looked up again on each request, so a
 * changed setting applies to the next call but does not move existing folders. Apart from the root
 * itself, each folder is created before its path is returned.
 */
#include "platform/ios/common/DeviceFolders.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/Error.h"
#include "platform/core/PrivateFolders.h"

namespace platform::ios {

namespace {

// A static inside a function is built on first use, so the setting works even during static
// initialization elsewhere.
std::mutex& RootMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& RootSetting() {
  static std::optional<std::filesystem::path> root;
  return root;
}

std::optional<std::filesystem::path> FromVariable(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to empty text counts as unset, so the next source is tried.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path Ensure(std::filesystem::path folder) {
  core::CreatePrivateFolders(folder);
  return folder;
}

}  // namespace

std::filesystem::path DeviceFolders::Root() {
  {
    // The lock covers only the setting; the environment is read after it is released.
    std::lock_guard lock(RootMutex());
    if (RootSetting()) return *RootSetting();
  }
  if (auto root = FromVariable("VELKARO_DEVICE_DIR")) return *root;
  if (auto data = FromVariable("XDG_DATA_HOME")) return *data / "velkaro" / "device";
  if (auto home = FromVariable("HOME")) return *home / ".local" / "share" / "velkaro" / "device";
  throw core::InvalidOperationError("No device folder: set VELKARO_DEVICE_DIR or HOME.");
}

void DeviceFolders::SetRoot(std::optional<std::filesystem::path> root) {
  std::lock_guard lock(RootMutex());
  RootSetting() = std::move(root);
}

std::filesystem::path DeviceFolders::Documents() { return Ensure(Root() / "Documents"); }

std::filesystem::path DeviceFolders::Caches() { return Ensure(Root() / "Library" / "Caches"); }

std::filesystem::path DeviceFolders::AppGroup(std::string_view suiteName) {
  // The name becomes a single path component, so "a/b" or ".." would lead outside its own folder.
  if (suiteName.empty() || suiteName == "." || suiteName == ".." ||
      suiteName.find('/') != std::string_view::npos ||
      suiteName.find('\0') != std::string_view::npos) {
    throw core::ArgumentError("Not a suite name: '" + std::string(suiteName) + "'.");
  }
  return Ensure(Root() / "AppGroup" / std::string(suiteName));
}

std::filesystem::path DeviceFolders::Keychain() { return Ensure(Root() / "Keychain"); }

}  // namespace platform::ios
