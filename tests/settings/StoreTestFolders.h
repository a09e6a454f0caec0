#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace velkaro::test {

// A fresh folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
