/*
 * Holds the one process-wide cache state and hands out its stores once they are built. The setters
 * only record a name and folders; Build turns these into paths the first time Initialize succeeds,
 * so a setter called later changes nothing in stores already made. The accessors check the atomic
 * flag and take no lock, which is why the flag is raised last and lowered first.
 */
#include "platform/cache/ObjectCache.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/cache/CacheEntryRow.h"
#include "platform/cache/CacheStoreSet.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/json/JsonSerializer.h"
#include "platform/sql/TableMapping.h"

namespace platform::cache {
namespace {

struct CacheState {
  // Stores finish their queued work when the process ends; what that work uses must outlive
  // them, so it is built first.
  CacheState() {
    json::JsonSerializer::Default();
    core::CurrentClock();
    sql::TableMapping<CacheEntryRow>::Get();
  }

  // Guards the name and the two folders; Build holds it throughout, so the paths come from one
  // consistent set of settings.
  std::mutex mutex;
  std::string applicationName;
  std::optional<std::filesystem::path> storageDirectory;
  std::optional<std::filesystem::path> keyDirectory;
  // Held while the stores are made or closed; taken before mutex.
  std::mutex setUp;
  // Raised only after stores is assigned, so a thread that reads true also sees the finished
  // stores.
  std::atomic<bool> initialized = false;
  std::unique_ptr<CacheStoreSet> stores;
};

CacheState& State() {
  static CacheState state;
  return state;
}

// A variable that is set but empty counts as unset, so it falls through to the next default
// instead of giving an empty path.
std::optional<std::filesystem::path> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path DeviceDirectory() {
  if (auto device = FromEnvironment("VELKARO_DEVICE_DIR")) return *device;
  const auto home = FromEnvironment("HOME").value_or(std::filesystem::temp_directory_path());
  return home / ".local" / "share" / "velkaro" / "device";
}

void Build(CacheState& state) {
  std::lock_guard lock(state.mutex);
  if (state.applicationName.empty()) {
    throw core::InvalidOperationError("Set the application name before initialising the cache.");
  }
  // With only HOME=/home/u set and the name "notes", the stores go to
  // /home/u/.local/share/velkaro/device/Library/Caches/notes and the key to
  // /home/u/.local/share/velkaro/device/Keychain/notes.cache.key.
  const auto storage =
      state.storageDirectory.value_or(
          FromEnvironment("VELKARO_CACHE_DIR").value_or(DeviceDirectory() / "Library" / "Caches")) /
      state.applicationName;
  const auto keys = state.keyDirectory.value_or(
      FromEnvironment("VELKARO_KEY_DIR").value_or(DeviceDirectory() / "Keychain"));
  state.stores =
      std::make_unique<CacheStoreSet>(storage, keys / (state.applicationName + ".cache.key"));
  state.initialized = true;
}

CacheStoreSet& Stores() {
  if (!State().initialized) {
    throw core::InvalidOperationError("The object cache is used before it was initialised.");
  }
  return *State().stores;
}

}  // namespace

void ObjectCache::SetApplicationName(std::string name) {
  // The name becomes one path component in Build; a separator or ".." would lead out of the
  // storage folder.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos) {
    throw core::ArgumentError("The application name must be a plain folder name.");
  }
  std::lock_guard lock(State().mutex);
  State().applicationName = std::move(name);
}

std::string ObjectCache::ApplicationName() {
  std::lock_guard lock(State().mutex);
  return State().applicationName;
}

void ObjectCache::SetStorageDirectory(std::filesystem::path folder) {
  std::lock_guard lock(State().mutex);
  State().storageDirectory = std::move(folder);
}

void ObjectCache::SetKeyDirectory(std::filesystem::path folder) {
  std::lock_guard lock(State().mutex);
  State().keyDirectory = std::move(folder);
}

void ObjectCache::Initialize() {
  CacheState& state = State();
  if (state.initialized) return;
  std::lock_guard setUp(state.setUp);
  // Checked again under setUp, because another thread may have finished building while this one
  // waited. If Build throws, the flag stays false.
  if (!state.initialized) Build(state);
}

bool ObjectCache::IsInitialized() { return State().initialized; }

void ObjectCache::Reset() {
  CacheState& state = State();
  std::lock_guard setUp(state.setUp);
  state.initialized = false;
  // The stores close before mutex is taken, so work still finishing in them can call
  // ApplicationName without blocking on this thread.
  state.stores.reset();
  std::lock_guard lock(state.mutex);
  state.applicationName.clear();
}

CacheStore& ObjectCache::UserAccount() { return Stores().UserAccount(); }
CacheStore& ObjectCache::LocalMachine() { return Stores().LocalMachine(); }
CacheStore& ObjectCache::Secure() { return Stores().Secure(); }
CacheStore& ObjectCache::InMemory() { return Stores().InMemory(); }

}  // namespace platform::cache
