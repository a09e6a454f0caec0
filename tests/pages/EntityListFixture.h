#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/DateTime.h"
#include "server/records/DetailKind.h"
#include "server/records/RightsSet.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeSyncCoordinator.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"

namespace velkaro::test {

// A page test over the dashboard's tables in the real local database, emptied for each test,
// with the synchronisation, the background signal, the pages and the rights faked.
class EntityListFixture : public PageFixture {
 protected:
  // The entity's detail: missing, without a status, with a dated first or second status.
  enum class Detail { Missing, Empty, First, Second };

  void SetUp() override;

  // The rights of the current context from now on.
  void GrantRights(std::vector<std::string> rights);
  // An entity whose order number is its number, with its detail; a second status of the kind.
  static void StoreEntity(int32_t number, Detail detail = Detail::Empty,
                          DetailKind secondKind = DetailKind::Alarm);
  // Executes the source's LoadCommand and waits for it and for the main loop.
  void Reload(StoreJoinViewModel& source);

  static inline const platform::core::DateTime StatusDate{2026, 3, 1, 8, 0, 0};

  std::shared_ptr<testing::FakeSyncCoordinator> coordinator =
      std::make_shared<testing::FakeSyncCoordinator>();
  std::shared_ptr<testing::FakeBackgroundSync> background =
      std::make_shared<testing::FakeBackgroundSync>();
  std::shared_ptr<testing::FakeAppPages> pages = std::make_shared<testing::FakeAppPages>();
};

}  // namespace velkaro::test
