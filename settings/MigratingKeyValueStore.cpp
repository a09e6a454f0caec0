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

// At the key's turn, with the value a legacy store gave: what the primary store holds by then, or
// else the value, moved into it unless a write of the key ended since the read began; none when
// such a write left the primary store without the key. A primary store that cannot be asked
// keeps what it holds: the value is then only returned.
Task<std::optional<std::string>> MoveUnlessNewer(std::shared_ptr<IKeyValueStore> primary,
                                                 Stores legacyStores, std::string key,
                                                 std::string json, bool overtaken) {
  std::optional<std::string> current;
  std::exception_ptr failure;
  try {
    current = co_await ReadPrimaryIfPresent(primary, key).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    MigrationLog()->Warn(
        failure, "Could not ask the primary store for '" + key + "' before moving its value there");
    co_return json;
  }
  if (current || overtaken) co_return current;
  co_await Migrate(primary, std::move(legacyStores), key, json).ResumeOffMain();
  co_return json;
}

// Not a coroutine: g++ 12 destroys the temporaries of a function built inside an await twice.
Task<std::optional<std::string>> MoveAtTurn(const KeyWriteGate::Watch& watch,
                                            std::shared_ptr<IKeyValueStore> primary,
                                            Stores legacyStores, std::string key,
                                            std::string json) {
  return KeyWriteGate::CopyAsync<std::optional<std::string>>(
      watch, [primary = std::move(primary), legacyStores = std::move(legacyStores),
              key = std::move(key), json = std::move(json)](bool overtaken) {
        return MoveUnlessNewer(primary, legacyStores, key, json, overtaken);
      });
}

Task<std::string> ReadMigrating(std::shared_ptr<IKeyValueStore> primary, Stores legacyStores,
                                std::shared_ptr<KeyWriteGate> gate, std::string key) {
  // Taken before the first read, so that a write of the key ending after it is seen as newer.
  const KeyWriteGate::Watch watch = gate->StartWatch(key);
  if (auto text = co_await ReadPrimaryIfPresent(primary, key).ResumeOffMain()) co_return *text;
  for (const auto& legacy : legacyStores) {
    std::optional<StoredText> text = co_await ReadLegacy(legacy, key).ResumeOffMain();
    if (!text) continue;
    if (!text->Movable) co_return text->Json;
    const std::optional<std::string> kept =
        co_await MoveAtTurn(watch, primary, legacyStores, key, std::move(text->Json))
            .ResumeOffMain();
    if (kept) co_return *kept;
    // A write since the read began left no value.
    break;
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
    : primary_(std::move(primary)),
      legacyStores_(std::move(legacyStores)),
      gate_(std::make_shared<KeyWriteGate>()) {}

Task<std::string> MigratingKeyValueStore::GetTextAsync(std::string key) {
  return ReadMigrating(primary_, legacyStores_, gate_, std::move(key));
}

Task<> MigratingKeyValueStore::SetTextAsync(std::string key, std::string json) {
  return gate_->WriteAsync(key, [primary = primary_, key, json = std::move(json)] {
    return primary->SetTextAsync(key, json);
  });
}

Task<> MigratingKeyValueStore::RemoveAsync(std::string key) {
  return gate_->WriteAsync(key, [primary = primary_, legacyStores = legacyStores_, key] {
    return RemoveEverywhere(primary, legacyStores, key);
  });
}

}  // namespace velkaro
