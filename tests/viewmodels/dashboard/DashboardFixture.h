#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/locator/CapturingSink.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/sql/Connection.h"
#include "server/records/MainEntityRecord.h"
#include "tests/support/FakeSyncCoordinator.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"

namespace velkaro::test {

// The dashboard's tables of the real local database, emptied for each test; the
// synchronisation and the background signal faked in the locator; the default timer virtual.
class DashboardFixture : public ::testing::Test {
 protected:
  DashboardFixture();
  ~DashboardFixture() override;

  static platform::sql::Connection& Database();
  // Stores an entity of that number with its order number equal to it.
  static void Store(const MainEntityRecord& entity);
  static MainEntityRecord Entity(int32_t number, std::optional<int64_t> subjectId = std::nullopt);
  // Stores an included subject with that label.
  static void StoreSubject(int64_t id, std::string label, bool included = true);

  // A record source made and initialised, its first load done.
  std::shared_ptr<StoreJoinViewModel> InitializedSource();
  // Executes the source's LoadCommand and waits for it.
  static void Reload(StoreJoinViewModel& source);
  // Moves the default timer on, then runs the main loop until it is idle and the source's load
  // has ended.
  void Advance(platform::core::TimeSpan by, const StoreJoinViewModel* source = nullptr);

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
  std::shared_ptr<platform::rx::VirtualTimeScheduler> timer =
      std::make_shared<platform::rx::VirtualTimeScheduler>();
  std::shared_ptr<testing::FakeSyncCoordinator> coordinator =
      std::make_shared<testing::FakeSyncCoordinator>();
  std::shared_ptr<testing::FakeBackgroundSync> background =
      std::make_shared<testing::FakeBackgroundSync>();
};

}  // namespace velkaro::test
