#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/Logger.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/DerivedList.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/sql/Connection.h"
#include "server/IBackgroundSyncService.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/ReloadGate.h"

namespace velkaro {

// The dashboard's record source: the stored entities that the subject choices keep, each joined
// with its subject's label, its detail with the detail's badge, text and colour, and its current
// event with that event's parent. Records holds them by number; OrderedRecords in the order of
// SortMode. A load replaces Records in one reset. Once initialised it reloads 300 ms after the
// last of the signals that a background synchronisation or a synchronisation ended; before the
// first load they do nothing. It reloads after every save of the subject choices in any state. A
// reload that comes while a load runs follows that load once, on the main thread; one that comes
// while the first load runs, signal or save, follows Initialized. Main thread, unless said
// otherwise.
class StoreJoinViewModel final : public platform::rx::NotifyingObject {
 public:
  using RecordPtr = std::shared_ptr<const MainEntityRecord>;
  using RecordList = platform::rx::ObservableList<RecordPtr>;
  using OrderedList = platform::rx::DerivedList<RecordPtr>;
  using Command = platform::rx::ReactiveCommand<>;

  static constexpr platform::core::TimeSpan ChangeQuietPeriod =
      platform::core::TimeSpan(300 * platform::core::TimeSpan::TicksPerMillisecond);

  // Without a service, the one of the service locator; the synchronisation signal comes from the
  // locator's ISyncCoordinator. A missing one gives no signal. The constructor loads nothing.
  static std::shared_ptr<StoreJoinViewModel> Create(
      std::shared_ptr<IBackgroundSyncService> service = nullptr);
  StoreJoinViewModel(const StoreJoinViewModel&) = delete;
  StoreJoinViewModel& operator=(const StoreJoinViewModel&) = delete;

  // The CompareRecords mode, 0 to 10; each change reorders OrderedRecords.
  platform::rx::Property<int32_t> SortMode{this, "SortMode", 0};

  const RecordList& Records() const { return records_; }
  const OrderedList& OrderedRecords() const { return orderedRecords_; }
  // One load; a failing read fails it and leaves Records empty. Reports on the main thread, on a
  // later turn of its loop than the execution. An execution while a load runs does nothing.
  const std::shared_ptr<Command>& LoadCommand() const { return loadCommand_; }
  // The first load, then Initialized; once done, it does nothing. A failed one can be retried.
  const std::shared_ptr<Command>& InitializeCommand() const { return initializeCommand_; }
  // Does nothing: the page executes it after setting SortMode, and the sorted lists of the
  // dashboard items follow.
  const std::shared_ptr<Command>& SortOrderChanged() const { return sortOrderChanged_; }
  // Raised once, when InitializeCommand's load has completed.
  platform::core::Event<platform::core::EventArgs>& Initialized() { return initialized_; }

  // CompareRecords in SortMode; records equal in a mode other than 0 by mode 0.
  int CompareForSortMode(const MainEntityRecord& a, const MainEntityRecord& b) const;

  // Reads the five tables and joins them; any thread.
  static std::vector<RecordPtr> JoinStoreRecords(platform::sql::Connection& connection);

  // Ends the reload triggers; the commands' failures are still logged.
  void Dispose();

 private:
  StoreJoinViewModel();

  static platform::async::Task<> LoadAsync(std::shared_ptr<StoreJoinViewModel> self);
  static platform::async::Task<> InitializeAsync(std::shared_ptr<StoreJoinViewModel> self);
  void Subscribe(const std::weak_ptr<StoreJoinViewModel>& weak,
                 std::shared_ptr<IBackgroundSyncService> service);
  void OnChangeTrigger();

  const std::shared_ptr<platform::locator::Logger> log_;
  std::shared_ptr<ReloadGate> reloads_;
  // SortMode as the orderings read it, set before each rebuild.
  std::atomic<int32_t> sortMode_ = 0;
  std::mutex initGate_;
  bool isInitialized_ = false;
  // The initialisations running, and whether a change signal came during one of them.
  int initializations_ = 0;
  bool changedWhileInitializing_ = false;
  RecordList records_;
  OrderedList orderedRecords_;
  std::shared_ptr<Command> loadCommand_;
  std::shared_ptr<Command> initializeCommand_;
  std::shared_ptr<Command> sortOrderChanged_;
  platform::core::Event<platform::core::EventArgs> initialized_;
  // The commands' error logging, kept for the view model's whole life.
  platform::rx::CompositeDisposable errorLogging_;
  // The reload triggers, which Dispose ends.
  platform::rx::CompositeDisposable disposables_;
};

}  // namespace velkaro
