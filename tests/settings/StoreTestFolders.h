#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::test {

using platform::ios::tests::TempFolder;

// Gives each test a fresh device folder, so the app-group suite starts empty. The object cache is
// set up once per process, in one folder of its own for the whole run: its tests use keys of
// their own.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& DeviceRoot() const { return device_.Path(); }

 private:
  TempFolder device_;
};

}  // namespace velkaro::test
