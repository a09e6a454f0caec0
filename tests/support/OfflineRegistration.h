#pragma once

#include <memory>

#include "server/AsyncOperationsService.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/MemoryStore.h"

namespace velkaro::testing {

// The real registration service without an open workspace, so it never talks to a server: its
// record lives in a store in memory, there are no earlier settings and no platform options.
class OfflineRegistration {
 public:
  OfflineRegistration();

  void PutRecord(const CoreRecord& record);
  // The record in the store; none before the first save.
  std::optional<CoreRecord> StoredRecord() const;

  const std::shared_ptr<FakeShellState> Shell = std::make_shared<FakeShellState>();
  const std::shared_ptr<FakeCurrentContext> Context = std::make_shared<FakeCurrentContext>();
  const std::shared_ptr<MemoryStore> Store = std::make_shared<MemoryStore>();
  std::shared_ptr<AsyncOperationsService> Service;
};

}  // namespace velkaro::testing
