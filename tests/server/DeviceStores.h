#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/MigratingKeyValueStore.h"
#include "settings/SharedAsyncService.h"
#include "settings/SharedDefaultsStore.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::test {

// A fresh device folder and the app's key-value store over it, as the app delegate builds it:
// the app-group suite, with the object cache's store behind it. The object cache serves the
// whole test program, so the given keys are removed from it first.
class DeviceStores {
 public:
  explicit DeviceStores(const std::vector<std::string>& keys);
  ~DeviceStores();
  DeviceStores(const DeviceStores&) = delete;
  DeviceStores& operator=(const DeviceStores&) = delete;

  std::shared_ptr<SharedDefaultsStore> Primary;
  std::shared_ptr<SharedAsyncService> Legacy;
  std::shared_ptr<MigratingKeyValueStore> Store;

 private:
  platform::ios::tests::TempFolder device_;
};

}  // namespace velkaro::test
