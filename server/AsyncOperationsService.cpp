/*
 * Keeps one notification record in a key-value store in step with its copy on a server. The public
 * methods and handlers forward to a shared State, whose coroutines do the work. A save stores the
 * record and, unless told otherwise, starts registration; a registration pass reads the record
 * back, updates or creates the server's copy and stores the result. Unregistration deletes that
 * copy and clears the id. Three semaphores order this: the update lock outermost, then the pass
 * lock, then the storage lock; waiting for an outer one while holding an inner one can deadlock.
 * Mode marks unfinished work for a background trigger to resume.
 */
#include "server/AsyncOperationsService.h"

#include <fmt/format.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/async/AsyncSemaphore.h"
#include "platform/async/ProcessEnd.h"
#include "platform/async/SemaphoreGuard.h"
#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/json/JsonError.h"
#include "platform/locator/Locator.h"
#include "platform/net/ApiError.h"
#include "server/ApiHttpClient.h"
#include "server/LegacyWindowHours.h"

namespace velkaro {

using platform::async::AsyncSemaphore;
using platform::async::Task;

namespace {

// The numbers ApplyRights passes to HasRight: 1 guards FirstChoiceKey, 2 guards SecondChoiceKey
// and 18 guards OptionA.
constexpr int32_t FirstOptionRight = 1;
constexpr int32_t SecondOptionRight = 2;
constexpr int32_t OptionARight = 18;
// How long an end waits for a registration pass under way: a request on the wire has ended by
// then, answered or not.
const platform::core::TimeSpan PassWaitLimit =
    platform::core::TimeSpan::FromSeconds(ApiHttpClient::TimeoutSeconds);

std::shared_ptr<platform::locator::Logger> AsyncOperationsLog() {
  return platform::locator::Locator::Current().GetLogger<AsyncOperationsService>();
}

// A missing text and an empty one count alike, so a record whose id is "" is created on the server
// rather than updated.
bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// A 404 is not treated as a failure here: a registration pass turns to creating the record, and a
// deletion counts as done.
bool IsNotFound(const platform::net::ApiError& error) { return error.StatusCode() == 404; }

// The server's answer, when the failure is a refusal of the server.
void LogRefusal(const std::exception_ptr& failure) {
  // An exception_ptr cannot be inspected directly, so it is rethrown to find its type. The pointer
  // must not be null; both callers check that first.
  try {
    std::rethrow_exception(failure);
  } catch (const platform::net::ApiError& error) {
    AsyncOperationsLog()->Info(
        fmt::format("The server refused the registration's request with {}: {}", error.StatusCode(),
                    error.Content()));
  } catch (...) {
    // Any other failure is logged by the caller alone.
  }
}

// The record the earlier settings describe, with the choices of a new record.
CoreRecord FromLegacy(const ILegacyNotificationSettings& legacy) {
  CoreRecord record;
  // The mode a new record starts with must go first, since without FlagG the carried-over record
  // has none. With FlagG, FlagH chooses between OptionText3 and OptionText4.
  record.ModeKey.reset();
  if (legacy.FlagG()) {
    record.ModeKey = std::string(legacy.FlagH() ? AsyncOperationsService::OptionText3
                                                : AsyncOperationsService::OptionText4);
  }
  // Without an enabled window the hours stay as a new record has them.
  if (legacy.WindowEnabled()) {
    const LegacyWindowHours hours = ToUtcWindowHours(legacy.WindowStart(), legacy.WindowEnd());
    record.WindowStartHour = hours.Start;
    record.WindowEndHour = hours.End;
  }
  return record;
}

}  // namespace

// Everything the operations share. Each coroutine holds the state for as long as it runs.
struct AsyncOperationsService::State : std::enable_shared_from_this<State> {
  const std::shared_ptr<ILegacyNotificationSettings> LegacySettings;
  const std::shared_ptr<IShellStateService> ShellState;
  const std::shared_ptr<ICurrentContextService> ContextService;
  const std::shared_ptr<IServerApiClientProvider> ClientProvider;
  const std::shared_ptr<IRegistrationSink> RegistrationSink;
  const std::shared_ptr<IKeyValueStore> Store;
  const std::shared_ptr<INotificationOptions> NotificationOptions;
  const std::shared_ptr<TelemetryService> Telemetry;
  // Semaphores rather than mutexes, because they are held across awaits and a coroutine may resume
  // on another thread, where a std::mutex could not be unlocked. They are not reentrant: a method
  // that holds one must not call another that waits for it.
  AsyncSemaphore UpdateLock{1, 1};
  AsyncSemaphore StorageLock{1, 1};
  // Held through each registration pass and each unregistration, so that an unregistration reads
  // the record only once the pass under way has stored what the server created.
  AsyncSemaphore PassLock{1, 1};
  // Guards Settings alone and is held just for a copy or a move, not across an await.
  mutable std::mutex SettingsMutex;
  CoreRecord Settings;
  // Doubles as the marker of unfinished work: Registering and Unregistering are set before the
  // work starts and stay after a failure, which is how ResumePending knows what to repeat.
  std::atomic<RegistrationMode> Mode{RegistrationMode::None};
  // Set while one call of Register runs its loop; other calls see it and return.
  std::atomic<bool> IsRegistering{false};
  // From the start of a workspace's end until it has ended or failed: no registration pass
  // starts.
  std::atomic<bool> WorkspaceEnding{false};
  // Counts the saves of callers, so a registration finds out that the record changed under it.
  std::atomic<uint64_t> Changes{0};

  // A State must be owned by a shared_ptr before its coroutines are called, since they begin with
  // shared_from_this, which throws otherwise.
  State(std::shared_ptr<ILegacyNotificationSettings> legacySettings,
        std::shared_ptr<IShellStateService> shellState,
        std::shared_ptr<ICurrentContextService> contextService,
        std::shared_ptr<IServerApiClientProvider> clientProvider,
        std::shared_ptr<IRegistrationSink> registrationSink, std::shared_ptr<IKeyValueStore> store,
        std::shared_ptr<INotificationOptions> notificationOptions,
        std::shared_ptr<TelemetryService> telemetry)
      : LegacySettings(std::move(legacySettings)),
        ShellState(std::move(shellState)),
        ContextService(std::move(contextService)),
        ClientProvider(std::move(clientProvider)),
        RegistrationSink(std::move(registrationSink)),
        Store(std::move(store)),
        NotificationOptions(std::move(notificationOptions)),
        Telemetry(std::move(telemetry)) {}

  void SetSettings(CoreRecord record) {
    std::lock_guard lock(SettingsMutex);
    Settings = std::move(record);
  }

  void Track(std::string_view name) const { Telemetry->TrackEvent(std::string(name), {}); }

  Task<> AcquireUpdateLock() {
    const auto self = shared_from_this();
    AsyncOperationsLog()->Info("Waiting for the registration's update lock");
    co_await UpdateLock.WaitAsync().ResumeOffMain();
    AsyncOperationsLog()->Info("The registration's update lock is held");
  }

  void ReleaseUpdateLock() {
    // The semaphore has one slot, so a count above 0 means that nobody holds it.
    if (UpdateLock.CurrentCount() > 0) {
      AsyncOperationsLog()->Warn("The registration's update lock was released without being held");
      return;
    }
    try {
      UpdateLock.Release();
    } catch (const platform::core::InvalidOperationError& error) {
      // Another release came between the check and this one.
      AsyncOperationsLog()->Warn(error,
                                 "The registration's update lock was released without being held");
      return;
    }
    AsyncOperationsLog()->Info("The registration's update lock is released");
  }

  // The record under the entry; none when there is none or it does not read as a record.
  Task<std::optional<CoreRecord>> ReadStored() {
    const auto self = shared_from_this();
    try {
      // A missing entry and an unreadable one both come back as none. Other storage failures pass
      // through to the caller, so they are not mistaken for an absent record and overwritten by a
      // new one.
      co_return co_await Store->GetAsync<CoreRecord>(std::string(RegistrationEntry))
          .ResumeOffMain();
    } catch (const platform::core::KeyNotFoundError&) {
      co_return std::nullopt;
    } catch (const platform::json::JsonError& error) {
      AsyncOperationsLog()->Warn(error,
                                 "The stored notification registration does not read as one; it is "
                                 "made anew");
      co_return std::nullopt;
    }
  }

  // With the storage lock held.
  Task<> Write(CoreRecord record) {
    const auto self = shared_from_this();
    // The order protects the data: the earlier settings are cleared after the record is stored, so
    // a failed write leaves them to be carried over next time. The copy in memory changes last,
    // when both steps have succeeded.
    co_await Store->SetAsync(std::string(RegistrationEntry), record).ResumeOffMain();
    co_await LegacySettings->ClearAsync().ResumeOffMain();
    SetSettings(std::move(record));
  }

  Task<CoreRecord> GetSettings() {
    const auto self = shared_from_this();
    co_await StorageLock.WaitAsync().ResumeOffMain();
    const platform::async::SemaphoreGuard held(StorageLock);
    // The sources are tried in turn: the stored record, then the earlier settings, then a new
    // record. The new one is made after the options step, so ApplyRights alone adjusts it. Nothing
    // is written back here; a carried-over record reaches the store with the next save.
    std::optional<CoreRecord> record = co_await ReadStored().ResumeOffMain();
    if (!record && LegacySettings->HasSettings()) record = FromLegacy(*LegacySettings);
    // An unregistration resets SubjectIds, so a later read meets a record without them and gives
    // it an empty value.
    if (record && !record->SubjectIds) record->SubjectIds.emplace();
    if (record && NotificationOptions->HasOptions()) ApplyNotificationOptions(*record);
    if (!record) record.emplace();
    co_return co_await ApplyRights(std::move(*record)).ResumeOffMain();
  }

  void ApplyNotificationOptions(CoreRecord& record) const {
    // The main switch has three states. Unset leaves the record untouched, off clears both
    // choices, OptionA and the mode, and on lets the single options decide below.
    const std::optional<bool> enabled = NotificationOptions->NotificationsEnabled();
    if (!enabled) return;
    if (!*enabled) {
      record.FirstChoiceKey.reset();
      record.SecondChoiceKey.reset();
      record.OptionA = false;
      record.ModeKey.reset();
      return;
    }
    // An unset option keeps the choice, off clears it, and on fills in the default text where the
    // choice is empty. With OptionKey1 on, a FirstChoiceKey of "custom" therefore stays "custom",
    // while a missing one becomes OptionText1.
    const auto applyChoice = [this](std::optional<std::string>& choice, std::string_view key,
                                    std::string_view text) {
      const std::optional<bool> option = NotificationOptions->GetOption(key);
      if (!option) return;
      if (!*option) {
        choice.reset();
      } else if (IsEmpty(choice)) {
        choice = std::string(text);
      }
    };
    applyChoice(record.FirstChoiceKey, OptionKey1, OptionText1);
    applyChoice(record.SecondChoiceKey, OptionKey2, OptionText2);
    // Unlike the two choices, OptionA takes the option as it is, so an unset option makes it unset
    // too. The mode is overwritten whatever it was.
    record.OptionA = NotificationOptions->GetOption(OptionKey3);
    record.ModeKey = std::string(OptionText3);
  }

  Task<CoreRecord> ApplyRights(CoreRecord record) {
    const auto self = shared_from_this();
    if (!ShellState->HasWorkspace()) co_return record;
    // The rights are asked for after the context is ready. They can only take options away: having
    // a right does not switch on an option the record lacks.
    co_await ContextService->Ready().ResumeOffMain();
    const bool secondRight = ContextService->HasRight(SecondOptionRight);
    const bool firstRight = ContextService->HasRight(FirstOptionRight);
    const bool optionARight = ContextService->HasRight(OptionARight);
    if (!secondRight) record.SecondChoiceKey.reset();
    if (!firstRight) record.FirstChoiceKey.reset();
    if (!optionARight) record.OptionA = false;
    co_return record;
  }

  Task<> SaveSettings(CoreRecord record) {
    const auto self = shared_from_this();
    // The missing lock is logged and the save goes on. The check sees whether anyone holds the
    // lock, not whether this caller does.
    if (UpdateLock.CurrentCount() > 0) {
      AsyncOperationsLog()->Info("The notification registration is saved without the update lock");
    }
    co_await Save(std::move(record), false).ResumeOffMain();
  }

  // Works in two stages: the record is stored under the storage lock, then registration runs
  // without it. A failed store reaches the caller, but a failed registration is just logged, since
  // the record is already kept.
  Task<> Save(CoreRecord record, bool skipRegister) {
    const auto self = shared_from_this();
    record = co_await ApplyRights(std::move(record)).ResumeOffMain();
    {
      co_await StorageLock.WaitAsync().ResumeOffMain();
      const platform::async::SemaphoreGuard held(StorageLock);
      if (!skipRegister) {
        // A caller may have read the record before the registration stored the server's id.
        if (IsEmpty(record.TextOne)) {
          // The entry is read directly because the storage lock is held here; GetSettings would
          // wait for the same lock and never get it.
          if (const auto stored = co_await ReadStored().ResumeOffMain()) {
            record.TextOne = stored->TextOne;
          }
        }
        // Counted under the storage lock and before the write. StoreRegistered compares the
        // counter under the same lock, so it cannot overwrite this record without noticing the
        // change. If the write then fails, the cost is at most a needless extra pass. Saves with
        // skipRegister are not counted.
        ++Changes;
      }
      co_await Write(std::move(record)).ResumeOffMain();
    }
    // The storage lock must be free by now, because the registration pass takes it to read the
    // record and again to store it.
    if (skipRegister || !ShellState->HasWorkspace()) co_return;
    std::exception_ptr failure;
    try {
      co_await Register().ResumeOffMain();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure)
      AsyncOperationsLog()->Error(failure, "Registering the saved notification settings failed");
  }

  // Stores what a registration pass or an unregistration made of the record. When a caller saved
  // the record meanwhile, only the server's id (and the subjects an unregistration clears) are
  // taken into the newer record, which the next pass sends.
  Task<> StoreRegistered(CoreRecord registered, uint64_t seenChanges) {
    const auto self = shared_from_this();
    registered = co_await ApplyRights(std::move(registered)).ResumeOffMain();
    co_await StorageLock.WaitAsync().ResumeOffMain();
    const platform::async::SemaphoreGuard held(StorageLock);
    // Suppose the pass began with the counter at 4 and a caller's save raised it to 5. The record
    // sent is then out of date, so the caller's record is read again and given the new id. If
    // nothing readable is stored, the registered record is written as it is.
    if (Changes.load() != seenChanges) {
      if (auto newer = co_await ReadStored().ResumeOffMain()) {
        newer->TextOne = registered.TextOne;
        // A record without an id comes from an unregistration, whose cleared SubjectIds must carry
        // over; a registration leaves the newer subjects alone.
        if (!registered.TextOne) newer->SubjectIds.reset();
        registered = std::move(*newer);
      }
    }
    co_await Write(std::move(registered)).ResumeOffMain();
  }

  Task<CoreRecord> Create(CoreRecord record) {
    const auto self = shared_from_this();
    const auto client = co_await ClientProvider->GetClientAsync().ResumeOffMain();
    // The server's answer replaces the record that was sent, and it is this answer that gets
    // stored, id included.
    CoreRecord created = co_await client->Operation18(std::move(record)).ResumeOffMain();
    // Kept without an id, the record would be created anew at every trigger.
    if (IsEmpty(created.TextOne)) {
      throw platform::core::InvalidOperationError("The server created a registration without id.");
    }
    co_return created;
  }

  // One pass: sends the stored record to the server, unless the workspace is ending or gone.
  // Never fails.
  Task<> RegisterOnce(uint64_t seenChanges) {
    const auto self = shared_from_this();
    co_await PassLock.WaitAsync().ResumeOffMain();
    const platform::async::SemaphoreGuard held(PassLock);
    // Checked once the pass lock is held, because the wait may be long and the workspace may have
    // begun to end meanwhile. A pass queued behind an unregistration would otherwise register the
    // device again.
    if (WorkspaceEnding || !ShellState->HasWorkspace()) {
      AsyncOperationsLog()->Info(
          "The workspace is ending or gone, so no registration pass starts.");
      co_return;
    }
    std::exception_ptr failure;
    try {
      // Set before anything can fail, so that a failure further on leaves the mode at Registering
      // for ResumePending.
      Mode = RegistrationMode::Registering;
      CoreRecord record = co_await GetSettings().ResumeOffMain();
      // Both texts are set by UpdateDevice. Until it has run, a pass can end here and the mode
      // stays at Registering; the save made by UpdateDevice then starts another pass.
      if (IsEmpty(record.TextTwo) || IsEmpty(record.TextThree)) {
        Track(MissingTokenEvent);
        throw platform::core::InvalidOperationError("There is no device token to register.");
      }
      if (!record.TokenNumber)
        AsyncOperationsLog()->Info("The device token came without its number");
      // A record without an id goes straight to Create. One with an id is updated, and it too is
      // created anew if the server answers 404. Other errors go to the outer handler.
      bool forgotten = IsEmpty(record.TextOne);
      if (!forgotten) {
        try {
          const auto client = co_await ClientProvider->GetClientAsync().ResumeOffMain();
          co_await client->Operation19(record.TextOne, record).ResumeOffMain();
        } catch (const platform::net::ApiError& error) {
          if (!IsNotFound(error)) throw;
          // The creation waits until after the handler, since C++ allows no co_await inside a
          // catch block.
          forgotten = true;
        }
      }
      if (forgotten) record = co_await Create(std::move(record)).ResumeOffMain();
      co_await StoreRegistered(std::move(record), seenChanges).ResumeOffMain();
      RegistrationSink->Notify(RegistrationMode::Registered);
      Track(RegisteredEvent);
      // Set last: if storing or notifying throws, the work still counts as unfinished.
      Mode = RegistrationMode::Registered;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!failure) co_return;
    LogRefusal(failure);
    AsyncOperationsLog()->Error(failure, "Registering for notifications failed");
  }

  Task<> Register() {
    const auto self = shared_from_this();
    // Asked before the workspace check, so a call during the app's end returns quietly instead of
    // throwing.
    if (platform::async::ProcessEnd::HasBegun()) {
      AsyncOperationsLog()->Info("The app is ending, so nothing is registered.");
      co_return;
    }
    if (!ShellState->HasWorkspace()) {
      throw platform::core::InvalidOperationError("Registering needs an open workspace.");
    }
    // The exchange tests and sets the flag in one step, so of two simultaneous calls one enters
    // the loop. RegisterOnce handles the failures of its pass itself; one that escaped would leave
    // the flag set and turn later calls away.
    if (IsRegistering.exchange(true)) co_return;
    for (;;) {
      // The counter is read before the pass reads the record. If it is 4 here and a save makes it
      // 5 during the pass, the Register of that save returns at the flag, and the comparison of 5
      // with 4 sends this loop round again with the newer record.
      const uint64_t seen = Changes.load();
      co_await RegisterOnce(seen).ResumeOffMain();
      if (Changes.load() != seen && ShellState->HasWorkspace()) continue;
      IsRegistering = false;
      // A save after the check above found the flag still set and left its change to this run.
      if (Changes.load() == seen || !ShellState->HasWorkspace() || IsRegistering.exchange(true)) {
        break;
      }
    }
  }

  Task<> Delete(std::string id) {
    const auto self = shared_from_this();
    bool forgotten = false;
    try {
      const auto client = co_await ClientProvider->GetClientAsync().ResumeOffMain();
      co_await client->Operation20(std::move(id)).ResumeOffMain();
    } catch (const platform::net::ApiError& error) {
      if (!IsNotFound(error)) throw;
      forgotten = true;
    }
    if (forgotten)
      AsyncOperationsLog()->Info(
          "The server no longer knew the registration; it counts as deleted");
  }

  // True once the pass lock is held; false when the pass under way outlasted the limit, whose
  // registration may then stay on the server.
  Task<bool> WaitForPass() {
    const auto self = shared_from_this();
    // Read for the log alone; the count may change before the wait, whose own result decides.
    if (PassLock.CurrentCount() == 0) {
      AsyncOperationsLog()->Info("The unregistration waits for the registration under way.");
    }
    const bool held = co_await PassLock.WaitAsync(PassWaitLimit).ResumeOffMain();
    if (!held) {
      AsyncOperationsLog()->Warn(fmt::format(
          "The registration under way has not ended within {} s, so its outcome is unknown: a "
          "registration may be left on the server.",
          ApiHttpClient::TimeoutSeconds));
    }
    co_return held;
  }

  // Runs even if the pass lock could not be had in time, and remembers that in held. A record
  // without an id has nothing to delete, so neither server nor store is touched, yet the sink is
  // still notified.
  Task<> Unregister() {
    const auto self = shared_from_this();
    const bool held = co_await WaitForPass().ResumeOffMain();
    std::exception_ptr failure;
    try {
      Mode = RegistrationMode::Unregistering;
      // Taken before the record is read, so a save that falls between the two is noticed by
      // StoreRegistered.
      const uint64_t seen = Changes.load();
      CoreRecord record = co_await GetSettings().ResumeOffMain();
      if (!IsEmpty(record.TextOne)) {
        co_await Delete(*record.TextOne).ResumeOffMain();
        // The id is dropped after the deletion has succeeded. After a failed one it stays in the
        // store, and a later attempt can still name the registration.
        record.TextOne.reset();
        record.SubjectIds.reset();
        co_await StoreRegistered(std::move(record), seen).ResumeOffMain();
      }
      RegistrationSink->Notify(RegistrationMode::Unregistered);
      Mode = RegistrationMode::Unregistered;
    } catch (...) {
      failure = std::current_exception();
    }
    // Released just when it was acquired: after a timed-out wait the slot belongs to the pass
    // still running, and releasing it would let another pass in beside it. It comes before the
    // throw below, so a failure does not keep the lock.
    if (held) PassLock.Release();
    if (failure) {
      LogRefusal(failure);
      throw platform::core::Error("Removing the notification registration failed.", failure);
    }
  }

  Task<> UpdateDevice(std::string fixedText, std::string token, std::optional<int32_t> number) {
    const auto self = shared_from_this();
    // Held from the read to the end of the save, registration included, so that two
    // read-change-save rounds under this lock cannot lose each other's fields.
    co_await AcquireUpdateLock().ResumeOffMain();
    std::exception_ptr failure;
    try {
      CoreRecord record = co_await GetSettings().ResumeOffMain();
      record.TextTwo = std::move(token);
      record.TextThree = std::move(fixedText);
      record.TokenNumber = number;
      co_await SaveSettings(std::move(record)).ResumeOffMain();
    } catch (...) {
      failure = std::current_exception();
    }
    // Reached after success and failure alike; the error is rethrown once the lock is free.
    ReleaseUpdateLock();
    if (failure) std::rethrow_exception(failure);
    // Means that the record was saved. The registration may still have failed, because Save logs
    // that failure and returns normally.
    Track(DeviceUpdatedEvent);
  }

  // For the fire-and-forget handlers. Never fails.
  Task<> RegisterLogged(std::string_view trigger) {
    // The trigger is a view and is not copied, so callers must pass text that outlives its use
    // here, such as a literal.
    const auto self = shared_from_this();
    AsyncOperationsLog()->Info(fmt::format("Registering for notifications: {}", trigger));
    std::exception_ptr failure;
    try {
      co_await Register().ResumeOffMain();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) AsyncOperationsLog()->Error(failure, "Registering for notifications failed");
  }

  // Never fails.
  Task<> ResumePending() {
    const auto self = shared_from_this();
    // Read once, so the log line and the switch below speak of the same mode.
    const RegistrationMode mode = Mode.load();
    AsyncOperationsLog()->Info(
        fmt::format("Background work: the registration is {}", platform::core::EnumName(mode)));
    std::exception_ptr failure;
    try {
      switch (mode) {
        case RegistrationMode::Registering:
          // Without an open workspace this throws, which ends in the log entry below and leaves
          // the mode as it is.
          co_await Register().ResumeOffMain();
          break;
        case RegistrationMode::Unregistering:
          co_await Unregister().ResumeOffMain();
          break;
        case RegistrationMode::None:
        case RegistrationMode::Registered:
        case RegistrationMode::Unregistered:
          break;
        default:
          // Caught just below, so an unknown mode ends in the log and not with the caller.
          throw platform::core::ArgumentOutOfRangeError("Mode");
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure)
      AsyncOperationsLog()->Error(failure, "Resuming the notification registration failed");
  }
};

AsyncOperationsService::AsyncOperationsService(
    std::shared_ptr<ILegacyNotificationSettings> legacySettings,
    std::shared_ptr<IShellStateService> shellState,
    std::shared_ptr<ICurrentContextService> contextService,
    std::shared_ptr<IBackgroundWorkService> backgroundWork,
    std::shared_ptr<IServerApiClientProvider> clientProvider,
    std::shared_ptr<IRegistrationSink> registrationSink, std::shared_ptr<IKeyValueStore> store,
    std::shared_ptr<INotificationOptions> notificationOptions,
    std::shared_ptr<TelemetryService> telemetry)
    : state_(std::make_shared<State>(std::move(legacySettings), std::move(shellState),
                                     std::move(contextService), std::move(clientProvider),
                                     std::move(registrationSink), std::move(store),
                                     std::move(notificationOptions), std::move(telemetry))) {
  // The shell is reached through state_ because the shellState parameter has been moved from.
  IShellStateService& shell = *state_->ShellState;
  workspaceEnding_ = shell.WorkspaceEnding().Subscribe(
      [this](const DeferralEventArgs& args) { OnUnregisterRequested(args); });
  workspaceEndFailed_ = shell.WorkspaceEndFailed().Subscribe(
      [this](const platform::core::EventArgs& args) { OnRegisterTriggerB(args); });
  workspaceEnded_ = shell.WorkspaceEnded().Subscribe(
      [state = state_](const platform::core::EventArgs&) { state->WorkspaceEnding = false; });
  workspaceStarted_ = shell.WorkspaceStarted().Subscribe(
      [this](const platform::core::EventArgs& args) { OnRegisterTriggerA(args); });
  const Task<bool> shellReady = shell.Ready();
  // The completion handlers capture the state and not this, since they may run after the service
  // is gone.
  shellReady.OnCompleted([state = state_] {
    // Work that ran already has set its own mode.
    RegistrationMode none = RegistrationMode::None;
    // Replaces the mode only while it is still None. If a workspace start has already brought it
    // to Registered, the exchange fails and Registered stays. Setting Registering starts no pass
    // by itself; it marks work for the next background request.
    state->Mode.compare_exchange_strong(none, state->ShellState->HasWorkspace()
                                                  ? RegistrationMode::Registering
                                                  : RegistrationMode::Unregistered);
  });
  workRequested_ = backgroundWork->WorkRequested().Subscribe(
      [this](const DeferralEventArgs& args) { OnResumePending(args); });
  const Task<CoreRecord> loaded = state_->GetSettings();
  // The handler captures the task as well, to read its error and result once it has completed.
  loaded.OnCompleted([loaded, state = state_] {
    // A failed read leaves the new record and is not reported.
    if (!loaded.Error()) state->SetSettings(loaded.Result());
  });
}

CoreRecord AsyncOperationsService::Settings() const {
  std::lock_guard lock(state_->SettingsMutex);
  return state_->Settings;
}

// Changes the copy in memory alone. The store is not written, so GetSettingsAsync does not return
// this value, and the next write replaces it.
void AsyncOperationsService::SetSettings(CoreRecord value) {
  state_->SetSettings(std::move(value));
}

RegistrationMode AsyncOperationsService::Mode() const { return state_->Mode.load(); }

Task<> AsyncOperationsService::AcquireUpdateLockAsync() { return state_->AcquireUpdateLock(); }

void AsyncOperationsService::ReleaseUpdateLock() { state_->ReleaseUpdateLock(); }

Task<> AsyncOperationsService::UpdateDeviceAsync(std::string fixedText, std::string token,
                                                 std::optional<int32_t> number) {
  return state_->UpdateDevice(std::move(fixedText), std::move(token), number);
}

Task<> AsyncOperationsService::UnregisterAsync() { return state_->Unregister(); }

Task<> AsyncOperationsService::RegisterAsync() { return state_->Register(); }

Task<CoreRecord> AsyncOperationsService::GetSettingsAsync() { return state_->GetSettings(); }

void AsyncOperationsService::ApplyNotificationOptions(CoreRecord& record) const {
  state_->ApplyNotificationOptions(record);
}

Task<> AsyncOperationsService::SaveSettingsAsync(CoreRecord record) {
  return state_->SaveSettings(std::move(record));
}

Task<> AsyncOperationsService::SaveAsync(CoreRecord record, bool skipRegister) {
  return state_->Save(std::move(record), skipRegister);
}

Task<CoreRecord> AsyncOperationsService::ApplyRightsAsync(CoreRecord record) {
  return state_->ApplyRights(std::move(record));
}

void AsyncOperationsService::OnUnregisterRequested(const DeferralEventArgs& args) {
  AsyncOperationsLog()->Info("The workspace ends: removing the notification registration");
  // Raised before the unregistration starts, so a pass waiting for the pass lock finds it and
  // gives up. It stays up until the workspace has ended or its end has failed.
  state_->WorkspaceEnding = true;
  try {
    // The catch below covers starting and adding the task; a failure inside the unregistration is
    // carried by the task itself.
    args.AddTask(state_->Unregister());
  } catch (...) {
    AsyncOperationsLog()->Error(std::current_exception(),
                                "The unregistration could not be started");
  }
}

void AsyncOperationsService::OnRegisterTriggerA(const platform::core::EventArgs&) {
  // The task can be dropped because RegisterLogged logs its own failures and its coroutine holds
  // the state.
  static_cast<void>(state_->RegisterLogged("a workspace started"));
}

void AsyncOperationsService::OnRegisterTriggerB(const platform::core::EventArgs&) {
  // The workspace stays open.
  state_->WorkspaceEnding = false;
  // The flag has to be down first, or the pass would be skipped. If the unregistration had already
  // succeeded, the record has no id and the pass creates it anew.
  static_cast<void>(state_->RegisterLogged("a workspace end failed"));
}

void AsyncOperationsService::OnResumePending(const DeferralEventArgs&) {
  static_cast<void>(state_->ResumePending());
}

}  // namespace velkaro
