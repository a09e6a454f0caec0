#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/EventArgs.h"
#include "server/DeferralEventArgs.h"
#include "server/IBackgroundWorkService.h"
#include "server/ICurrentContextService.h"
#include "server/ILegacyNotificationSettings.h"
#include "server/INotificationOptions.h"
#include "server/IRegistrationSink.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "server/RegistrationMode.h"
#include "settings/CoreRecord.h"
#include "settings/IKeyValueStore.h"
#include "util/TelemetryService.h"

namespace velkaro {

// Keeps the device's notification registration: one record in the key-value store and its copy on
// the server, created, updated or deleted there. It registers when a workspace starts, when a
// workspace end fails and when the record is saved with a workspace open, unregisters when a
// workspace ends, and resumes unfinished work when background work is requested. The record is
// always read from the store, never from the server. No await returns to the main thread.
class AsyncOperationsService final {
 public:
  static constexpr std::string_view RegistrationEntry = "NotificationRegistration";
  // The keys of the user's options for rights 1, 2 and 18.
  static constexpr std::string_view OptionKey1 = "HeatAlertsNotifications";
  static constexpr std::string_view OptionKey2 = "HealthAlertsNotifications";
  static constexpr std::string_view OptionKey3 = "SystemAlertsNotifications";
  // The choice texts: 1 and 2 for the two options, 3 and 4 for the mode.
  static constexpr std::string_view OptionText1 = CoreRecord::DefaultFirstChoice;
  static constexpr std::string_view OptionText2 = CoreRecord::DefaultSecondChoice;
  static constexpr std::string_view OptionText3 = CoreRecord::DefaultMode;
  static constexpr std::string_view OptionText4 = "selected";
  static constexpr std::string_view DeviceUpdatedEvent = "NotificationDeviceUpdated";
  static constexpr std::string_view MissingTokenEvent = "NotificationTokenMissing";
  static constexpr std::string_view RegisteredEvent = "NotificationRegistered";

  // backgroundWork is not kept: the service only hooks its event.
  AsyncOperationsService(std::shared_ptr<ILegacyNotificationSettings> legacySettings,
                         std::shared_ptr<IShellStateService> shellState,
                         std::shared_ptr<ICurrentContextService> contextService,
                         std::shared_ptr<IBackgroundWorkService> backgroundWork,
                         std::shared_ptr<IServerApiClientProvider> clientProvider,
                         std::shared_ptr<IRegistrationSink> registrationSink,
                         std::shared_ptr<IKeyValueStore> store,
                         std::shared_ptr<INotificationOptions> notificationOptions,
                         std::shared_ptr<TelemetryService> telemetry);

  // The record loaded at construction or saved last.
  CoreRecord Settings() const;
  void SetSettings(CoreRecord value);
  RegistrationMode Mode() const;

  // The update lock of callers that read, change and save the record, in pairs. A release
  // without a matching acquire is logged and changes nothing.
  platform::async::Task<> AcquireUpdateLockAsync();
  void ReleaseUpdateLock();

  // Takes the device token with its fixed text and number into the record and saves it, under the
  // update lock.
  platform::async::Task<> UpdateDeviceAsync(std::string fixedText, std::string token,
                                            std::optional<int32_t> number);
  // Deletes the server's registration; one the server no longer knows counts as deleted. Waits
  // first for a registration pass under way, as long as one request may take; past that it goes
  // on and logs that a registration may be left on the server. Fails with an error that carries
  // the cause.
  platform::async::Task<> UnregisterAsync();
  // Creates or updates the server's registration. Fails only without an open workspace; every
  // later failure is logged and leaves Mode at Registering. A call while a registration runs
  // returns at once, and the running one makes another pass when the record was saved meanwhile.
  // Passes and unregistrations exclude each other, and once the workspace's end has begun no
  // pass starts.
  platform::async::Task<> RegisterAsync();
  // The stored record; without one, one carried over from the earlier settings, or a new one. The
  // user's options and rights are applied to it. A stored text that does not read as a record
  // counts as none.
  platform::async::Task<CoreRecord> GetSettingsAsync();
  // Copies the options of the platform's settings into the record.
  void ApplyNotificationOptions(CoreRecord& record) const;
  // Saves the record, then registers while a workspace is open.
  platform::async::Task<> SaveSettingsAsync(CoreRecord record);
  // Stores the record and makes it current; registers unless told not to. A record without the
  // server's id keeps the stored one, since only the registration sets it.
  platform::async::Task<> SaveAsync(CoreRecord record, bool skipRegister);
  // The record with the options the user has no right to cleared; unchanged without a workspace.
  platform::async::Task<CoreRecord> ApplyRightsAsync(CoreRecord record);

  // The handlers the constructor adds: to WorkspaceEnding (its raiser waits for the
  // unregistration), WorkspaceStarted, WorkspaceEndFailed and WorkRequested. A fourth handler,
  // to WorkspaceEnded, marks the end as over.
  void OnUnregisterRequested(const DeferralEventArgs& args);
  void OnRegisterTriggerA(const platform::core::EventArgs& args);
  void OnRegisterTriggerB(const platform::core::EventArgs& args);
  void OnResumePending(const DeferralEventArgs& args);

 private:
  struct State;

  // Shared with the running work, which may outlive the service.
  std::shared_ptr<State> state_;
  platform::core::Connection workspaceEnding_;
  platform::core::Connection workspaceEndFailed_;
  platform::core::Connection workspaceEnded_;
  platform::core::Connection workspaceStarted_;
  platform::core::Connection workRequested_;
};

}  // namespace velkaro
