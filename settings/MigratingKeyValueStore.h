#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "settings/IKeyValueStore.h"
#include "settings/KeyWriteGate.h"

namespace velkaro {

// Writes to one primary store and moves values still kept by older stores into it when they are
// read: a key the primary store does not hold is looked up in the legacy stores in order, and the
// first value found is written to the primary store and removed from every legacy store, unless
// its store says it is not movable: then it is only returned. A value found is moved only while
// the primary store holds no entry for the key and no set or removal of the key ended since the
// read began, so a move never undoes a newer write; moves, sets and removals of one key take
// turns.
class MigratingKeyValueStore final : public IKeyValueStore {
 public:
  MigratingKeyValueStore(std::shared_ptr<IKeyValueStore> primary,
                         std::vector<std::shared_ptr<IKeyValueStore>> legacyStores);

  const std::shared_ptr<IKeyValueStore>& Primary() const { return primary_; }
  const std::vector<std::shared_ptr<IKeyValueStore>>& LegacyStores() const { return legacyStores_; }

  // Only a primary store without the key starts the legacy search; any other failure of the
  // primary read is the task's failure. A value found in a legacy store is returned even when
  // moving it fails. A read overtaken by a set or removal gives what the primary store holds at
  // its turn. With no value anywhere, fails with core::KeyNotFoundError.
  platform::async::Task<std::string> GetTextAsync(std::string key) override;
  // Writes the primary store only.
  platform::async::Task<> SetTextAsync(std::string key, std::string json) override;
  // The primary store first, then each legacy store; the first failure stops it.
  platform::async::Task<> RemoveAsync(std::string key) override;

 private:
  std::shared_ptr<IKeyValueStore> primary_;
  std::vector<std::shared_ptr<IKeyValueStore>> legacyStores_;
  // Shared with running operations, which may outlive the store.
  std::shared_ptr<KeyWriteGate> gate_;
};

}  // namespace velkaro
