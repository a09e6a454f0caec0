#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::test {

using platform::ios::tests::TempFolder;

// Gives each test a fresh device folder with the object cache's folders in it, so that the
// app-group suite and the cache start empty. The tests that reach the cache derive from it.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& DeviceRoot() const { return device_.Path(); }

 private:
  TempFolder device_;
};

}  // namespace velkaro::test
