#include "settings/MigratingKeyValueStore.h"

#include <exception>
#include <optional>
#include <utility>

#include "platform/core/Error.h"
#include "platform/locator/Locator.h"

namespace velkaro {

namespace {

using platform::async::Task;
using Stores = std::vector<std::shared_ptr<IKeyValueStore>>;

std::shared_ptr<platform::locator::Logger> MigrationLog() {
  return platform::locator::Locator::Current().GetLogger<MigratingKeyValueStore>();
}

// The text, or none when the store has no entry for the key; other failures are the caller's.
Task<std::optional<std::string>> ReadPrimaryIfPresent(std::shared_ptr<IKeyValueStore> store,
                                                      std::string key) {
  std::optional<std::string> text;
  try {
    text = co_await store->GetTextAsync(std::move(key)).ResumeOffMain();
  } catch (const platform::core::KeyNotFoundError&) {
    text.reset();
  }
  co_return text;
}

// The text of the legacy store, or none when it has none or cannot give it.
Task<std::optional<StoredText>> ReadLegacy(std::shared_ptr<IKeyValueStore> store, std::string key) {
  std::optional<StoredText> text;
  try {
    text = co_await store->GetStoredTextAsync(std::move(key)).ResumeOffMain();
  } catch (...) {
    text.reset();
  }
  co_return text;
}

// Moves a value read from a legacy store into the primary store. When the write fails the legacy
// copies stay, so the value is not lost; a failed removal leaves that copy behind, and the value
// is served from the primary store from now on anyway.
Task<> Migrate(std::shared_ptr<IKeyValueStore> primary, Stores legacyStores, std::string key,
               std::string json) {
  std::exception_ptr failure;
  try {
    co_await primary->SetTextAsync(key, std::move(json)).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    MigrationLog()->Warn(failure, "Could not move the value of '" + key + "' to the primary store");
    co_return;
  }
  for (const auto& legacy : legacyStores) {
    try {
      co_await legacy->RemoveAsync(key).ResumeOffMain();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      MigrationLog()->Warn(failure,
                           "Could not remove the moved value of '" + key + "' from a legacy store");
      failure = nullptr;
    }
  }
}

Task<std::string> ReadMigrating(std::shared_ptr<IKeyValueStore> primary, Stores legacyStores,
                                std::string key) {
  if (auto text = co_await ReadPrimaryIfPresent(primary, key).ResumeOffMain()) co_return *text;
  for (const auto& legacy : legacyStores) {
    std::optional<StoredText> text = co_await ReadLegacy(legacy, key).ResumeOffMain();
    if (!text) continue;
    if (text->Movable) co_await Migrate(primary, legacyStores, key, text->Json).ResumeOffMain();
    co_return text->Json;
  }
  // An overlapping read may have moved the value meanwhile.
  if (!legacyStores.empty()) {
    if (auto text = co_await ReadPrimaryIfPresent(primary, key).ResumeOffMain()) co_return *text;
  }
  throw platform::core::KeyNotFoundError("The key '" + key +
                                         "' was not found in the primary or any legacy store.");
}

Task<> RemoveEverywhere(std::shared_ptr<IKeyValueStore> primary, Stores legacyStores,
                        std::string key) {
  co_await primary->RemoveAsync(key).ResumeOffMain();
  for (const auto& legacy : legacyStores) co_await legacy->RemoveAsync(key).ResumeOffMain();
}

}  // namespace

MigratingKeyValueStore::MigratingKeyValueStore(
    std::shared_ptr<IKeyValueStore> primary,
    std::vector<std::shared_ptr<IKeyValueStore>> legacyStores)
    : primary_(std::move(primary)), legacyStores_(std::move(legacyStores)) {}

Task<std::string> MigratingKeyValueStore::GetTextAsync(std::string key) {
  return ReadMigrating(primary_, legacyStores_, std::move(key));
}

Task<> MigratingKeyValueStore::SetTextAsync(std::string key, std::string json) {
  return primary_->SetTextAsync(std::move(key), std::move(json));
}

Task<> MigratingKeyValueStore::RemoveAsync(std::string key) {
  return RemoveEverywhere(primary_, legacyStores_, std::move(key));
}

}  // namespace velkaro
