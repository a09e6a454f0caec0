#pragma once

#include <gtest/gtest.h>

#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::testing {

// The object cache is set up once per process: a test program's stores and key file live in a
// folder of their own, removed at the end. Register it with ::testing::AddGlobalTestEnvironment.
class TemporaryCacheFolders final : public ::testing::Environment {
 public:
  void SetUp() override;

 private:
  platform::ios::tests::TempFolder folder_;
};

}  // namespace velkaro::testing
