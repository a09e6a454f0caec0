#include "viewmodels/dashboard/StoreJoinViewModel.h"

#include <fmt/format.h>

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/locator/Locator.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/ObservableFactories.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Throttle.h"
#include "platform/sql/Column.h"
#include "platform/sql/MemberColumns.h"
#include "platform/sql/TableMapping.h"
#include "platform/sql/TableSchema.h"
#include "server/ISyncCoordinator.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/TextMappedRecord.h"
#include "util/SharedHelpers.h"
#include "viewmodels/EventParentLink.h"
#include "viewmodels/SavedSignal.h"
#include "viewmodels/dashboard/RecordMemory.h"

namespace velkaro {

using platform::async::Task;
using platform::rx::Unit;

namespace {

constexpr std::string_view LoadErrorText = "The dashboard's records could not be loaded.";
constexpr std::string_view InitializeErrorText =
    "The dashboard's records could not be initialised.";
constexpr std::string_view ReadingText = "Reading the stored records.";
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

// The detail's badge, text and colour on the row, those of kind B before those of kind A; a
// detail of neither kind leaves the row's own.
void ApplyDetail(MainEntityRecord& row, const DetailRecord& detail) {
  if (IsKindB(detail)) {
    row.Text1 = detail.KindBLabel();
    row.Text2 = detail.KindBName();
    row.MarkerColor = detail.KindBColor();
  } else if (IsKindA(detail)) {
    row.Text1 = detail.RangeMarker();
    row.Text2 = detail.RangeText();
    row.MarkerColor = detail.KindAColor();
  }
}

// Completes on a later turn of the main loop.
Task<> NextMainLoopTurn() {
  platform::async::TaskCompletionSource<> turn;
  platform::rx::Schedulers::MainThread()->Schedule([turn]() mutable { turn.TrySetResult(); });
  return turn.GetTask();
}

// The pool frees what nothing else holds of the rows, so the main thread does not spend its time
// on them.
void ReleaseOnThreadPool(std::vector<StoreJoinViewModel::RecordPtr> rows) {
  if (rows.empty()) return;
  platform::async::ThreadPool::Shared().Post([rows = std::move(rows)]() mutable { rows.clear(); });
}

template <class T>
const platform::sql::TableMapping<T>& Mapping() {
  return platform::sql::TableMapping<T>::Get();
}

template <class T>
std::string TableName() {
  return platform::sql::TableSchema::Quote(Mapping<T>().Schema().Table());
}

// The members that the source, its tiles, the launcher and the record pages it opens read; the
// others keep their initial values in the joined rows. Number1 comes first: it tells the rows of
// one entity apart.
using EntityColumns = platform::sql::MemberColumns<
    MainEntityRecord, &MainEntityRecord::Number1, &MainEntityRecord::OptionalNumber1,
    &MainEntityRecord::Ref2, &MainEntityRecord::Date1, &MainEntityRecord::Category,
    &MainEntityRecord::Date3, &MainEntityRecord::Date5, &MainEntityRecord::Variant,
    &MainEntityRecord::State, &MainEntityRecord::OptionalNumber2, &MainEntityRecord::Kind,
    &MainEntityRecord::Date6, &MainEntityRecord::Date8, &MainEntityRecord::Date9,
    &MainEntityRecord::Date10, &MainEntityRecord::Date11, &MainEntityRecord::Ref4,
    &MainEntityRecord::SubjectId, &MainEntityRecord::Text1, &MainEntityRecord::Text2>;
// The same for events, current ones and parents alike, as one event can be both.
using EventColumns =
    platform::sql::MemberColumns<EventRecord, &EventRecord::Ref1, &EventRecord::Kind,
                                 &EventRecord::Ref2, &EventRecord::Date1, &EventRecord::Text1>;

// Where each table's columns start in JoinSql's rows.
constexpr int FilterColumn = EntityColumns::Count;
constexpr int SubjectColumn = FilterColumn + 1;
constexpr int DetailColumn = SubjectColumn + 2;

// The five tables in one pass, in the order of the entities' numbers: each entity with its
// subject's filter flag, its subject's id and key, a detail of its number, and its current event
// and that event's parent, each event after its row id. An entity with several details comes once
// for each, in the order they were stored; every entity comes, so that its event is linked before
// the skip rule leaves it out.
const std::string& JoinSql() {
  using platform::sql::Col;
  static const std::string sql = fmt::format(
      "SELECT {entity}, f.{flag}, t.{id}, t.{key}, {detail}, e.rowid, {event}, p.rowid, {parent} "
      "FROM {entities} m "
      "LEFT JOIN {filters} f ON f.{filterId} = m.{subject} "
      "LEFT JOIN {subjects} t ON t.{id} = m.{subject} "
      "LEFT JOIN {details} d ON d.{detailNumber} = m.{number} "
      "LEFT JOIN {events} e ON e.{eventKey} = m.{entityEventKey} "
      "LEFT JOIN {events} p ON p.{eventKey} = e.{parentKey} "
      "ORDER BY m.{number}, d.rowid",
      fmt::arg("entity", EntityColumns::Sql("m")),
      fmt::arg("detail", Mapping<DetailRecord>().Schema().ColumnsSql("d")),
      fmt::arg("event", EventColumns::Sql("e")), fmt::arg("parent", EventColumns::Sql("p")),
      fmt::arg("entities", TableName<MainEntityRecord>()),
      fmt::arg("filters", TableName<DataRecord43>()),
      fmt::arg("subjects", TableName<TextMappedRecord>()),
      fmt::arg("details", TableName<DetailRecord>()), fmt::arg("events", TableName<EventRecord>()),
      fmt::arg("filterId", Col(&DataRecord43::Number64).Sql()),
      fmt::arg("flag", Col(&DataRecord43::Flag).Sql()),
      fmt::arg("id", Col(&TextMappedRecord::Number64).Sql()),
      fmt::arg("key", Col(&TextMappedRecord::Key).Sql()),
      fmt::arg("subject", Col(&MainEntityRecord::SubjectId).Sql()),
      fmt::arg("number", Col(&MainEntityRecord::Number1).Sql()),
      fmt::arg("detailNumber", Col(&DetailRecord::Number1).Sql()),
      fmt::arg("entityEventKey", Col(&MainEntityRecord::Ref4).Sql()),
      fmt::arg("eventKey", Col(&EventRecord::Ref1).Sql()),
      fmt::arg("parentKey", Col(&EventRecord::Ref2).Sql()));
  return sql;
}

}  // namespace

std::shared_ptr<StoreJoinViewModel> StoreJoinViewModel::Create(
    std::shared_ptr<IBackgroundSyncService> service) {
  std::shared_ptr<StoreJoinViewModel> model(new StoreJoinViewModel());
  const std::weak_ptr<StoreJoinViewModel> weak = model;
  // A reload that comes while a load runs follows it: the load may have read before the change.
  model->reloads_ = ReloadGate::Create([weak] {
    if (const auto alive = weak.lock()) alive->loadCommand_->Execute().Launch();
  });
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
                         if (const auto alive = weak.lock()) alive->OnChangeTrigger();
                       }));
  disposables_.Add(SavedSignal().Subscribe([reloads = reloads_](bool) { reloads->PostRequest(); }));
}

void StoreJoinViewModel::OnChangeTrigger() {
  {
    std::lock_guard lock(initGate_);
    if (!isInitialized_) {
      // The first load may have read before the change; it is reloaded once that load has ended.
      if (initializations_ > 0) changedWhileInitializing_ = true;
      return;
    }
  }
  reloads_->PostRequest();
}

Task<> StoreJoinViewModel::LoadAsync(std::shared_ptr<StoreJoinViewModel> self) {
  if (!self->reloads_->TryEnter()) co_return;
  std::exception_ptr failure;
  std::vector<RecordPtr> previous;
  try {
    const RecordList::Suspension suspension = self->records_.SuspendNotifications();
    previous = self->records_.Items();
    self->records_.Clear();
    auto read = platform::async::RunOnThreadPool(
        [] { return JoinStoreRecords(LocalDatabase::Connection()); });
    self->log_->Debug(ReadingText);
    // A read that ends before it is awaited would replace the records inside Execute, before its
    // caller has made what follows them: the dashboard makes its pages after starting the load.
    co_await NextMainLoopTurn();
    std::vector<RecordPtr> rows = co_await std::move(read);
    self->records_.AddRange(std::move(rows));
  } catch (...) {
    failure = std::current_exception();
  }
  // The reset has let the lists go of the previous rows.
  ReleaseOnThreadPool(std::move(previous));
  self->reloads_->Leave();
  if (failure) std::rethrow_exception(failure);
}

Task<> StoreJoinViewModel::InitializeAsync(std::shared_ptr<StoreJoinViewModel> self) {
  {
    std::lock_guard lock(self->initGate_);
    if (self->isInitialized_) co_return;
    ++self->initializations_;
  }
  // Until Initialized has been raised: a reload asked meanwhile comes after it, once.
  const ReloadGate::Hold hold(self->reloads_);
  std::exception_ptr failure;
  try {
    co_await self->loadCommand_->Execute().Start();
  } catch (...) {
    failure = std::current_exception();
  }
  bool first = false;
  bool changed = false;
  {
    std::lock_guard lock(self->initGate_);
    --self->initializations_;
    if (!failure) {
      first = !self->isInitialized_;
      self->isInitialized_ = true;
      changed = std::exchange(self->changedWhileInitializing_, false);
    } else if (self->initializations_ == 0) {
      // The next initialisation reads afresh.
      self->changedWhileInitializing_ = false;
    }
  }
  // Kept by the held gate with any saved choices that met the load.
  if (changed) self->reloads_->PostRequest();
  // Raised with the initialisation's lock released, so a handler may execute the command again.
  if (first) self->initialized_.Raise(platform::core::EventArgs::Empty);
  if (failure) std::rethrow_exception(failure);
}

std::vector<StoreJoinViewModel::RecordPtr> StoreJoinViewModel::JoinStoreRecords(
    platform::sql::Connection& connection) {
  namespace sql = platform::sql;
  const auto log = platform::locator::Locator::Current().GetLogger<StoreJoinViewModel>();
  const int eventColumn =
      DetailColumn + static_cast<int>(Mapping<DetailRecord>().Schema().Columns().size());
  const int parentColumn = eventColumn + 1 + EventColumns::Count;
  // The sizes of the last join, on any thread, as the room to make for this one.
  static std::atomic<std::size_t> lastRows = 0;
  static std::atomic<std::size_t> lastEvents = 0;
  // One record per event, by its row id, for every row whose event or parent it is.
  std::pmr::unordered_map<int64_t, std::shared_ptr<EventRecord>> events(&RecordMemory::Instance());
  events.reserve(lastEvents);
  std::unordered_map<int64_t, std::optional<std::string>> labels;
  std::vector<RecordPtr> rows;
  rows.reserve(lastRows);
  size_t detailed = 0;
  std::optional<int64_t> previous;
  connection.Read(JoinSql(), {}, [&](const sql::Statement& statement) {
    // The first row of an entity holds its first detail; the others are left.
    const int64_t number = statement.Int64(0);
    if (number == previous) return;
    previous = number;
    const auto eventAt = [&](int column) -> std::shared_ptr<EventRecord> {
      if (statement.IsNull(column)) return nullptr;
      auto [found, added] = events.try_emplace(statement.Int64(column));
      if (added) {
        found->second = RecordMemory::Make<EventRecord>();
        EventColumns::Read(statement, *found->second, column + 1);
      }
      return found->second;
    };

    auto row = RecordMemory::Make<MainEntityRecord>();
    EntityColumns::Read(statement, *row, 0);
    if (!row->SubjectId) {
      row->Ref7 = std::string();
    } else if (!statement.IsNull(SubjectColumn)) {
      auto [label, added] = labels.try_emplace(*row->SubjectId);
      if (added) {
        const TextMappedRecord subject{
            .Number64 = *row->SubjectId,
            .Key = sql::FromSql<std::optional<std::string>>(statement, SubjectColumn + 1)};
        label->second = subject.DisplayText();
      }
      row->Ref7 = label->second;
    }
    if (!statement.IsNull(DetailColumn)) {
      auto detail = RecordMemory::Make<DetailRecord>();
      Mapping<DetailRecord>().ReadRow(statement, *detail, DetailColumn);
      ++detailed;
      ApplyDetail(*row, *detail);
      row->Ref8 = std::move(detail);
    }
    if (const std::shared_ptr<EventRecord> event = eventAt(eventColumn)) {
      if (!event->Related) {
        const std::shared_ptr<EventRecord> parent = eventAt(parentColumn);
        if (parent && !EventParentLink::TryLink(*event, parent)) log->Warn(ParentLoopText);
      }
      row->Ref6 = event;
    }
    if (row->SubjectId &&
        !sql::FromSql<std::optional<bool>>(statement, FilterColumn).value_or(false)) {
      return;
    }
    rows.push_back(std::move(row));
  });
  lastRows = rows.size();
  lastEvents = events.size();
  log->Debug("Joined " + std::to_string(rows.size()) + " records, " + std::to_string(detailed) +
             " of them with details.");
  return rows;
}

}  // namespace velkaro
