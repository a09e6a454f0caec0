#pragma once

#include <gtest/gtest.h>

#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::testing {

// The app's local database, set up once per process as the launch does it, in a device folder
// of the test program's own, removed at the end. Register it with
// ::testing::AddGlobalTestEnvironment.
class TemporaryDatabase final : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  platform::ios::tests::TempFolder folder_;
};

}  // namespace velkaro::testing
