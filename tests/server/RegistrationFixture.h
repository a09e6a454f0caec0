#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/locator/CapturingSink.h"
#include "server/AsyncOperationsService.h"
#include "server/BackgroundWorkService.h"
#include "server/CurrentContextService.h"
#include "server/PersistedFlagSettings.h"
#include "server/ServerApiClientProvider.h"
#include "tests/server/DeviceStores.h"
#include "tests/server/RegistrationDoubles.h"
#include "tests/server/ShellStateFixture.h"

namespace velkaro::test {

// The registration's real surroundings: the development server, a signed-in shell state, the
// current context with rights 1, 2 and 18, the app's store on a fresh device folder, the earlier
// settings without entries, and a background work service. Its logs are captured.
class RegistrationFixture : public ShellStateFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Built as the registry builds it, over the fixture's parts.
  std::shared_ptr<AsyncOperationsService> MakeRegistration();
  void StartWorkspace();
  // Writes the earlier settings' entries, then loads them anew.
  void PutLegacy(bool flagG, bool flagH, bool windowEnabled, platform::core::TimeSpan start,
                 platform::core::TimeSpan end);
  void PutRecord(const CoreRecord& record);
  CoreRecord StoredRecord();
  // A record with a device token, its fixed text and number.
  static CoreRecord WithToken(std::string token);
  void SetRights(std::vector<std::string> rights);
  // The lines the registration service logged, with an error or not.
  std::vector<std::string> Lines(bool withError = false) const;

  std::unique_ptr<DeviceStores> stores;
  std::shared_ptr<PersistedFlagSettings> legacy;
  std::shared_ptr<CurrentContextService> context;
  std::shared_ptr<BackgroundWorkService> work;
  std::shared_ptr<GatedClientProvider> clients;
  std::shared_ptr<RecordingSink> sink;
  std::shared_ptr<FixedNotificationOptions> options;
  std::shared_ptr<RecordingTelemetry> telemetry;
  std::shared_ptr<platform::locator::CapturingSink> logs;
};

}  // namespace velkaro::test
