#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/locator/CapturingSink.h"
#include "platform/sql/Connection.h"
#include "tests/support/FakeSyncCoordinator.h"

namespace velkaro::test {

// The list view models' tables of the real local database, emptied for each test, the log
// lines, and the synchronisation faked in the locator.
class LocalListFixture : public ::testing::Test {
 protected:
  LocalListFixture();
  ~LocalListFixture() override;

  static platform::sql::Connection& Database();
  // Whether a line of that text was logged.
  bool Logged(std::string_view text) const;

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
  std::shared_ptr<testing::FakeSyncCoordinator> coordinator =
      std::make_shared<testing::FakeSyncCoordinator>();
};

}  // namespace velkaro::test
