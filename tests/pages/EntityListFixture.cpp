/*
 * Prepares the local database and the registered services for tests of pages that list entities.
 * SetUp opens and empties the tables, registers the fakes and starts with no rights; a test then
 * stores entities, grants rights if it needs them, and calls Reload so that a source reads the new
 * rows.
 */
#include "tests/pages/EntityListFixture.h"

#include <atomic>
#include <string>
#include <utility>

#include "platform/core/EventArgs.h"
#include "platform/locator/Locator.h"
#include "server/ICurrentContextService.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DetailRecord.h"
#include "server/records/MainEntityRecord.h"
#include "tests/support/LocalTables.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "util/IAppPages.h"

namespace velkaro::test {

using platform::locator::Locator;

void EntityListFixture::SetUp() {
  PageFixture::SetUp();
  testing::TemporaryLocalDatabase::EnsureOpen();
  // Comes after the database is open, and clears rows that an earlier test stored.
  testing::LocalTables::Empty(LocalDatabase::Connection());
  Locator::Current().RegisterConstant<ISyncCoordinator>(coordinator);
  Locator::Current().RegisterConstant<IBackgroundSyncService>(background);
  Locator::Current().RegisterConstant<IAppPages>(pages);
  GrantRights({});
}

// Registers a new context holding just these rights, so a call replaces the earlier set and
// doesn't add to it.
void EntityListFixture::GrantRights(std::vector<std::string> rights) {
  Locator::Current().RegisterConstant<ICurrentContextService>(
      std::make_shared<testing::FakeCurrentContext>(RightsSet{.RightNames = std::move(rights)}));
}

void EntityListFixture::StoreEntity(int32_t number, Detail detail, DetailKind secondKind) {
  MainEntityRecord entity;
  entity.Number1 = number;
  entity.OptionalNumber1 = number;
  entity.Ref2 = "Entity " + std::to_string(number);
  LocalDatabase::Connection().InsertOrReplace(entity);
  // Leaves an entity row with no detail row to join, unlike Empty, which stores a detail without
  // dates.
  if (detail == Detail::Missing) return;
  DetailRecord record;
  record.Number1 = number;
  if (detail == Detail::First) {
    // Spreads the kinds over 1 to 3 by number: 3 gives 1, 4 gives 2 and 5 gives 3.
    record.KindA = 1 + number % 3;
    record.Optional1 = StatusDate;
  }
  if (detail == Detail::Second) {
    record.KindB = secondKind;
    record.Optional3 = StatusDate;
  }
  LocalDatabase::Connection().InsertOrReplace(record);
}

void EntityListFixture::Reload(StoreJoinViewModel& source) {
  // Shared with the callback, so the flag lives as long as either side needs it, and atomic
  // because completion may be signalled from another thread.
  auto done = std::make_shared<std::atomic<bool>>(false);
  source.LoadCommand()->Execute().Start().OnCompleted([done] { *done = true; });
  testing::RunMainLoopUntil([&] { return done->load(); });
  Settle();
}

}  // namespace velkaro::test
