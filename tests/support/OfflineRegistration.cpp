#include "tests/support/OfflineRegistration.h"

#include <string>

#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/json/JsonSerializer.h"
#include "server/BackgroundWorkService.h"
#include "server/ILegacyNotificationSettings.h"
#include "server/INotificationOptions.h"
#include "server/IRegistrationSink.h"
#include "server/IServerApiClientProvider.h"

namespace velkaro::testing {

namespace {

class NoLegacySettings final : public ILegacyNotificationSettings {
 public:
  // The remaining getters return neutral values, which also hold for a caller that doesn't ask
  // this first.
  bool HasSettings() const override { return false; }
  bool FlagG() const override { return false; }
  bool FlagH() const override { return false; }
  bool WindowEnabled() const override { return false; }
  platform::core::TimeSpan WindowStart() const override { return {}; }
  platform::core::TimeSpan WindowEnd() const override { return {}; }
  bool FlagD() const override { return false; }
  platform::async::Task<> ClearAsync() override { return platform::async::Task<>::Completed(); }
};

class NoOptions final : public INotificationOptions {
 public:
  bool HasOptions() const override { return false; }
  // No value means that the option is unknown, which is different from one that is switched off.
  std::optional<bool> NotificationsEnabled() const override { return std::nullopt; }
  std::optional<bool> GetOption(std::string_view) const override { return std::nullopt; }
};

class IgnoredSink final : public IRegistrationSink {
 public:
  void Notify(RegistrationMode) override {}
};

class NoServer final : public IServerApiClientProvider {
 public:
  platform::async::Task<std::shared_ptr<IServerApi>> GetClientAsync() override {
    // The error travels in the task, so a caller meets it when awaiting and not at the call
    // itself.
    return platform::async::Task<std::shared_ptr<IServerApi>>::FromError(
        std::make_exception_ptr(platform::core::InvalidOperationError("No server here.")));
  }
};

class NoTelemetry final : public TelemetryService {
 public:
  void TrackEvent(std::string, platform::telemetry::TelemetryProperties) override {}
};

}  // namespace

// Shell, Context and Store have initializers in the class, so they exist before this body hands
// them on.
OfflineRegistration::OfflineRegistration() {
  Service = std::make_shared<AsyncOperationsService>(
      std::make_shared<NoLegacySettings>(), Shell, Context,
      std::make_shared<BackgroundWorkService>(), std::make_shared<NoServer>(),
      std::make_shared<IgnoredSink>(), Store, std::make_shared<NoOptions>(),
      std::make_shared<NoTelemetry>());
}

void OfflineRegistration::PutRecord(const CoreRecord& record) {
  platform::async::Wait(
      Store->SetAsync(std::string(AsyncOperationsService::RegistrationEntry), record));
}

std::optional<CoreRecord> OfflineRegistration::StoredRecord() const {
  // Find reads the map directly, so this works without waiting for a task.
  const auto text = Store->Find(std::string(AsyncOperationsService::RegistrationEntry));
  if (!text) return std::nullopt;
  return platform::json::JsonSerializer::Default()->Deserialize<CoreRecord>(*text);
}

}  // namespace velkaro::testing
