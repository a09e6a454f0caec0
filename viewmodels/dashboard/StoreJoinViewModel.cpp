#include "viewmodels/dashboard/StoreJoinViewModel.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/ThreadPool.h"
#include "platform/locator/Locator.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/ObservableFactories.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Throttle.h"
#include "platform/sql/TableQuery.h"
#include "server/ISyncCoordinator.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/TextMappedRecord.h"
#include "util/DictionaryHelpers.h"
#include "util/SharedHelpers.h"
#include "viewmodels/EventParentLink.h"
#include "viewmodels/SavedSignal.h"

namespace velkaro {

using platform::async::Task;
using platform::rx::Unit;

namespace {

constexpr std::string_view LoadErrorText = "The dashboard's records could not be loaded.";
constexpr std::string_view InitializeErrorText =
    "The dashboard's records could not be initialised.";
constexpr std::string_view ParentLoopText =
    "An event's parent key leads back to the event; that parent is not linked.";

bool IsKindA(const DetailRecord& detail) { return detail.KindA >= 1 && detail.KindA <= 3; }

bool IsKindB(const DetailRecord& detail) {
  switch (detail.KindB) {
    case DetailKind::Watch:
    case DetailKind::Raised:
    case DetailKind::Alarm:
    case DetailKind::Critical:
      return true;
    default:
      return false;
  }
}

// The detail's badge, text and colour on the row; a detail of neither kind leaves the row's own.
void ApplyDetail(MainEntityRecord& row, const DetailRecord& detail) {
  if (IsKindA(detail)) {
    row.Text1 = detail.RangeMarker();
    row.Text2 = detail.RangeText();
    row.MarkerColor = detail.KindAColor();
  }
  if (IsKindB(detail)) {
    row.Text1 = detail.KindBLabel();
    row.Text2 = detail.KindBName();
    row.MarkerColor = detail.KindBColor();
  }
}

template <class T>
std::vector<std::shared_ptr<T>> ReadShared(platform::sql::Connection& connection) {
  std::vector<std::shared_ptr<T>> rows;
  connection.Table<T>().ForEach(
      [&](T&& row) { rows.push_back(std::make_shared<T>(std::move(row))); });
  return rows;
}

}  // namespace

std::shared_ptr<StoreJoinViewModel> StoreJoinViewModel::Create(
    std::shared_ptr<IBackgroundSyncService> service) {
  std::shared_ptr<StoreJoinViewModel> model(new StoreJoinViewModel());
  const std::weak_ptr<StoreJoinViewModel> weak = model;
  model->loadCommand_ = Command::Create([weak] {
    const auto alive = weak.lock();
    return alive ? LoadAsync(alive) : Task<>::Completed();
  });
  model->initializeCommand_ = Command::Create([weak] {
    const auto alive = weak.lock();
    return alive ? InitializeAsync(alive) : Task<>::Completed();
  });
  model->sortOrderChanged_ = Command::Create([] {});
  const auto log = model->log_;
  model->errorLogging_.Add(model->loadCommand_->Errors().Subscribe(
      [log](std::exception_ptr error) { log->Error(error, LoadErrorText); }));
  model->errorLogging_.Add(model->initializeCommand_->Errors().Subscribe(
      [log](std::exception_ptr error) { log->Error(error, InitializeErrorText); }));
  model->Subscribe(weak, std::move(service));
  return model;
}

StoreJoinViewModel::StoreJoinViewModel()
    : log_(platform::locator::Locator::Current().GetLogger<StoreJoinViewModel>()),
      orderedRecords_(
          records_, {.Comparer = [this](const RecordPtr& a,
                                        const RecordPtr& b) { return CompareForSortMode(*a, *b); },
                     .Reevaluate = SortMode.Changes() | platform::rx::Map([this](int32_t mode) {
                                     sortMode_ = mode;
                                     return Unit{};
                                   })}) {
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("LoadCommand",
                                                          [this] { return loadCommand_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("InitializeCommand",
                                                          [this] { return initializeCommand_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("SortOrderChanged",
                                                          [this] { return sortOrderChanged_; });
}

int StoreJoinViewModel::CompareForSortMode(const MainEntityRecord& a,
                                           const MainEntityRecord& b) const {
  const int32_t mode = sortMode_;
  const int order = SharedHelpers::CompareRecords(a, b, mode);
  if (order != 0 || mode == 0) return order;
  return SharedHelpers::CompareRecords(a, b, 0);
}

void StoreJoinViewModel::Dispose() { disposables_.Dispose(); }

void StoreJoinViewModel::Subscribe(const std::weak_ptr<StoreJoinViewModel>& weak,
                                   std::shared_ptr<IBackgroundSyncService> service) {
  namespace rx = platform::rx;
  auto& locator = platform::locator::Locator::Current();
  if (!service) service = locator.GetService<IBackgroundSyncService>();
  std::vector<rx::Observable<Unit>> signals;
  if (service) {
    signals.push_back(rx::FromEvent(service->BackgroundSyncFinished()) |
                      rx::Map([](const platform::core::EventArgs&) { return Unit{}; }));
  }
  if (const auto coordinator = locator.GetService<ISyncCoordinator>()) {
    signals.push_back(coordinator->SyncCompleted());
  }
  disposables_.Add((rx::Merge(std::move(signals)) |
                    rx::Throttle(ChangeQuietPeriod, rx::Schedulers::DefaultTimer()))
                       .Subscribe([weak](Unit) {
                         if (const auto alive = weak.lock()) alive->OnChangeTrigger(weak);
                       }));
  disposables_.Add(SavedSignal().Subscribe([weak](bool) { PostReload(weak); }));
}

void StoreJoinViewModel::OnChangeTrigger(const std::weak_ptr<StoreJoinViewModel>& weak) {
  {
    std::lock_guard lock(initGate_);
    if (!isInitialized_) return;
  }
  PostReload(weak);
}

void StoreJoinViewModel::PostReload(std::weak_ptr<StoreJoinViewModel> weak) {
  platform::rx::Schedulers::MainThread()->Schedule([weak = std::move(weak)] {
    if (const auto alive = weak.lock()) alive->loadCommand_->Execute().Launch();
  });
}

Task<> StoreJoinViewModel::LoadAsync(std::shared_ptr<StoreJoinViewModel> self) {
  {
    std::lock_guard lock(self->loadGate_);
    if (self->isLoading_) co_return;
    self->isLoading_ = true;
  }
  std::exception_ptr failure;
  try {
    const RecordList::Suspension suspension = self->records_.SuspendNotifications();
    self->records_.Clear();
    std::vector<RecordPtr> rows = co_await platform::async::RunOnThreadPool(
        [] { return JoinStoreRecords(LocalDatabase::Connection()); });
    self->records_.AddRange(std::move(rows));
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(self->loadGate_);
    self->isLoading_ = false;
  }
  if (failure) std::rethrow_exception(failure);
}

Task<> StoreJoinViewModel::InitializeAsync(std::shared_ptr<StoreJoinViewModel> self) {
  {
    std::lock_guard lock(self->initGate_);
    if (self->isInitialized_) co_return;
  }
  co_await self->loadCommand_->Execute().Start();
  bool first = false;
  {
    std::lock_guard lock(self->initGate_);
    first = !self->isInitialized_;
    self->isInitialized_ = true;
  }
  // Raised with the gate released, so a handler may execute the command again.
  if (first) self->initialized_.Raise(platform::core::EventArgs::Empty);
}

std::vector<StoreJoinViewModel::RecordPtr> StoreJoinViewModel::JoinStoreRecords(
    platform::sql::Connection& connection) {
  const auto filters =
      ToDictionaryFirstWins(connection.Table<DataRecord43>().ToList(),
                            [](const DataRecord43& filter) { return filter.Number64; });
  std::vector<MainEntityRecord> entities = connection.Table<MainEntityRecord>().ToList();
  std::stable_sort(
      entities.begin(), entities.end(),
      [](const MainEntityRecord& a, const MainEntityRecord& b) { return a.Number1 < b.Number1; });
  const auto details = ToDictionaryFirstWins(
      ReadShared<DetailRecord>(connection),
      [](const std::shared_ptr<DetailRecord>& detail) { return detail->Number1; });
  const auto subjects =
      ToDictionaryFirstWins(connection.Table<TextMappedRecord>().ToList(),
                            [](const TextMappedRecord& subject) { return subject.Number64; });
  const auto events =
      ToDictionaryFirstWins(ReadShared<EventRecord>(connection),
                            [](const std::shared_ptr<EventRecord>& event) { return event->Ref1; });

  const auto log = platform::locator::Locator::Current().GetLogger<StoreJoinViewModel>();
  std::vector<RecordPtr> rows;
  rows.reserve(entities.size());
  size_t detailed = 0;
  for (MainEntityRecord& entity : entities) {
    auto row = std::make_shared<MainEntityRecord>(std::move(entity));
    if (row->SubjectId) {
      const auto subject = subjects.find(*row->SubjectId);
      row->Ref7 = subject == subjects.end()
                      ? std::nullopt
                      : std::optional<std::string>(subject->second.DisplayText());
    } else {
      row->Ref7 = std::string();
    }
    const std::shared_ptr<DetailRecord> detail =
        GetValueOrDefault(details, std::optional<int32_t>(row->Number1), nullptr);
    row->Ref8 = detail;
    if (detail) {
      ++detailed;
      ApplyDetail(*row, *detail);
    }
    const std::shared_ptr<EventRecord> event = GetValueOrDefault(events, row->Ref4, nullptr);
    row->Ref6 = event;
    if (event && !event->Related) {
      const std::shared_ptr<EventRecord> parent = GetValueOrDefault(events, event->Ref2, nullptr);
      if (parent && !EventParentLink::TryLink(*event, parent)) log->Warn(ParentLoopText);
    }
    if (row->SubjectId) {
      const auto filter = filters.find(*row->SubjectId);
      if (filter == filters.end() || !filter->second.Flag) continue;
    }
    rows.push_back(std::move(row));
  }
  log->Debug("Joined " + std::to_string(rows.size()) + " records, " + std::to_string(detailed) +
             " of them with details.");
  return rows;
}

}  // namespace velkaro
