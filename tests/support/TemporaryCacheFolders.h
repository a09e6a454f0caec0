#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::testing {

// The object cache's stores and key file in a folder of the test program's own, removed at the
// end. Every test finds the cache as on a fresh install: once a test has ended, a cache it set up
// is closed and its files removed. Register it with ::testing::AddGlobalTestEnvironment.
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
