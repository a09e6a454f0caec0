/*
 * Points the process-wide device root at a temporary folder, builds the stores over it, and clears
 * the root on destruction.
 */
#include "tests/server/DeviceStores.h"

#include <optional>

#include "platform/async/Wait.h"
#include "platform/ios/common/DeviceFolders.h"

namespace velkaro::test {

DeviceStores::DeviceStores(const std::vector<std::string>& keys) {
  platform::ios::DeviceFolders::SetRoot(device_.Path());
  Primary = std::make_shared<SharedDefaultsStore>();
  Legacy = std::make_shared<SharedAsyncService>();
  Store = std::make_shared<MigratingKeyValueStore>(
      Primary, std::vector<std::shared_ptr<IKeyValueStore>>{Legacy});
  for (const auto& key : keys) platform::async::Wait(Store->RemoveAsync(key));
}

// This body runs before device_ is destroyed, so the root is cleared while the folder object still
// exists.
DeviceStores::~DeviceStores() { platform::ios::DeviceFolders::SetRoot(std::nullopt); }

}  // namespace velkaro::test
