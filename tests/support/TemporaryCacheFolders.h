#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::testing {

// The object cache is set up once per process: a test program's stores and key file live in a
// folder of their own, removed at the end. Register it with ::testing::AddGlobalTestEnvironment.
class TemporaryCacheFolders final : public ::testing::Environment {
 public:
  void SetUp() override;
  // Lets the stores' own work (their start-up clean-up, writes nobody awaited) end before the
  // process removes their folder and destroys what that work uses.
  void TearDown() override;

  // The folder of the running program's stores and key file; empty before SetUp.
  static const std::filesystem::path& Root();

 private:
  platform::ios::tests::TempFolder folder_;
};

}  // namespace velkaro::testing
