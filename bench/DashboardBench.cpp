// The dashboard's reload (its record source, twelve tiles and a launcher) against the same join
// written by hand in its strong form: one SQL statement, prepared once, whose plan looks every
// joined table up by its key (checked), read through SQLite's C interface on a connection without
// SQLite's mutex, as the project's own connection is, each row straight into the records with the
// members the project's join reads, each column read once (checked to be the same records). "ratio"
// is the baseline's time over the reload's and aims to stay at 0.5 or above; "main_thread_ms" is
// the main thread's own time in the reload. The launcher's search is set against a plain loop over
// the same records.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/RawSqlite.h"
#include "platform/async/MainLoop.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/ILogSink.h"
#include "platform/locator/LogManager.h"
#include "platform/rx/CollectionChange.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/TextMappedRecord.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "util/TextSearch.h"
#include "viewmodels/dashboard/ConditionACountItem.h"
#include "viewmodels/dashboard/ConditionBCountItem.h"
#include "viewmodels/dashboard/ConditionCCountItem.h"
#include "viewmodels/dashboard/DateAgeItem.h"
#include "viewmodels/dashboard/DayCountLimitItem.h"
#include "viewmodels/dashboard/DayCountRangeItem.h"
#include "viewmodels/dashboard/MissingEventKeyItem.h"
#include "viewmodels/dashboard/PageLauncherViewModel.h"
#include "viewmodels/dashboard/SettingDashboardItem.h"
#include "viewmodels/dashboard/SortedRecordsItem.h"
#include "viewmodels/dashboard/SortedRecordsLayoutItem.h"
#include "viewmodels/dashboard/StaleEventItem.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"
#include "viewmodels/dashboard/TitledDashboardItem.h"

namespace {

using namespace velkaro;
using platform::core::DateTime;
using platform::core::TimeSpan;
using Clock = std::chrono::steady_clock;

class Silent final : public platform::locator::ILogSink {
 public:
  void Write(const platform::locator::LogRecord&) override {}
};

// Fills the local database: entities of subjects (a tenth of them excluded) or none, one detail
// each, events of which half have a parent.
void Fill(int32_t entities, int32_t subjects, int32_t events) {
  static int32_t filled = -1;
  if (filled == entities) return;
  filled = entities;
  platform::locator::LogManager::Instance()->SetSink(std::make_shared<Silent>());
  testing::TemporaryLocalDatabase::EnsureOpen();
  auto& db = LocalDatabase::Connection();
  db.DeleteAll<DataRecord43>();
  db.DeleteAll<TextMappedRecord>();
  db.DeleteAll<MainEntityRecord>();
  db.DeleteAll<DetailRecord>();
  db.DeleteAll<EventRecord>();
  const DateTime now = DateTime::UtcNow();
  std::vector<DataRecord43> filters;
  std::vector<TextMappedRecord> labels;
  for (int32_t id = 1; id <= subjects; ++id) {
    filters.push_back({.Number64 = id, .Ref1 = std::to_string(id), .Flag = id % 10 != 0});
    labels.push_back({.Number64 = id, .Key = "S" + std::to_string(id)});
  }
  std::vector<EventRecord> eventRows;
  for (int32_t n = 0; n < events; ++n) {
    EventRecord event;
    event.Ref1 = "E" + std::to_string(n);
    if (n % 2 == 1) event.Ref2 = "E" + std::to_string(n - 1);
    event.Kind = static_cast<EventKind>(n % 4 + 1);
    event.Date1 = now - TimeSpan::FromHours(n % 72);
    eventRows.push_back(std::move(event));
  }
  std::vector<MainEntityRecord> entityRows;
  std::vector<DetailRecord> details;
  for (int32_t n = 1; n <= entities; ++n) {
    MainEntityRecord entity;
    entity.Number1 = n;
    entity.OptionalNumber1 = n;
    if (n % 20 != 0) entity.SubjectId = n % subjects + 1;
    entity.Ref4 = "E" + std::to_string((n * 2 + 1) % events);
    entity.Category = std::string(n % 3 == 0 ? "A" : (n % 3 == 1 ? "B" : "C"));
    entity.Date1 = now - TimeSpan::FromDays(n % 900);
    entity.Date8 = now - TimeSpan::FromDays(n % 300);
    entity.Date10 = now - TimeSpan::FromDays(n % 250);
    entityRows.push_back(std::move(entity));
    DetailRecord detail;
    detail.Number1 = n;
    detail.KindA = n % 4;
    detail.KindB = static_cast<DetailKind>(n % 7 == 1 ? 0 : n % 7);
    detail.Optional1 = now - TimeSpan::FromDays(n % 30);
    details.push_back(detail);
  }
  db.RunInTransaction([&] {
    db.InsertAll(filters);
    db.InsertAll(labels);
    db.InsertAll(eventRows);
    db.InsertAll(entityRows);
    db.InsertAll(details);
  });
}

void FillDashboard() { Fill(20000, 2000, 40000); }

// Runs the main loop until the command's execution has ended, waiting on the loop's queue
// between actions, then what it still posted.
void RunUntilExecuted(const std::shared_ptr<platform::rx::ReactiveCommand<>>& command) {
  auto& loop = platform::async::MainLoop::Instance();
  loop.RunUntil(command->Execute().Start());
  loop.RunUntilIdle();
}

// The dashboard's source with its twelve tiles and a launcher following it.
class Dashboard {
 public:
  std::shared_ptr<StoreJoinViewModel> Source = StoreJoinViewModel::Create();
  std::vector<std::shared_ptr<DashboardItemBase>> Items;
  std::shared_ptr<PageLauncherViewModel> Launcher;

  Dashboard() {
    Items.push_back(std::make_shared<TitledDashboardItem>(Source));
    Items.push_back(SettingDashboardItem::Create(Source));
    Items.push_back(std::make_shared<ConditionACountItem>(Source));
    Items.push_back(DayCountLimitItem::Create(Source));
    Items.push_back(std::make_shared<SortedRecordsLayoutItem>(Source));
    Items.push_back(std::make_shared<SortedRecordsItem>(Source));
    Items.push_back(std::make_shared<ConditionCCountItem>(Source));
    Items.push_back(std::make_shared<StaleEventItem>(Source));
    Items.push_back(std::make_shared<MissingEventKeyItem>(Source));
    Items.push_back(DayCountRangeItem::Create(Source));
    Items.push_back(DateAgeItem::Create(Source));
    Items.push_back(std::make_shared<ConditionBCountItem>(Source));
    Launcher = std::make_shared<PageLauncherViewModel>(Source);
  }

  // From executing LoadCommand until its execution has ended, the lists rebuilt; gives the main
  // thread's own time in it, which is the reset and the rebuild of every list, as the thread only
  // waits for the join.
  double Reload() {
    const double start = ThreadSeconds();
    RunUntilExecuted(Source->LoadCommand());
    return ThreadSeconds() - start;
  }

 private:
  static double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
};

// The same join as one SQL statement read through the C interface into the same records: the
// members the project's join reads, each entity's subject key, detail, current event and that
// event's parent, the subject choices applied by the statement itself.
constexpr const char* JoinSql =
    "SELECT m.Number1, m.OptionalNumber1, m.Ref2, m.Date1, m.Category, m.Date3, m.Date5, "
    "m.Variant, m.State, m.OptionalNumber2, m.Kind, m.Date6, m.Date8, m.Date9, m.Date10, "
    "m.Date11, m.Ref4, m.SubjectId, m.Text1, m.Text2, t.Key, "
    "d.Number1, d.Optional1, d.Optional2, d.OptionalNumber1, d.OptionalValue1, d.OptionalValue2, "
    "d.KindA, d.Optional3, d.OptionalNumber2, d.KindB, d.FlagA, d.FlagB, d.FlagC, "
    "d.OptionalNumber3, d.Ref1, "
    "e.Ref1, e.Kind, e.Ref2, e.Date1, e.Text1, p.Ref1, p.Kind, p.Ref2, p.Date1, p.Text1 "
    "FROM MainEntityRecord m "
    "LEFT JOIN DataRecord43 f ON f.Number64 = m.SubjectId "
    "LEFT JOIN TextMappedRecord t ON t.Number64 = m.SubjectId "
    "LEFT JOIN DetailRecord d ON d.Number1 = m.Number1 "
    "LEFT JOIN EventRecord e ON e.Ref1 = m.Ref4 "
    "LEFT JOIN EventRecord p ON p.Ref1 = e.Ref2 "
    "WHERE m.SubjectId IS NULL OR f.Flag = 1 ORDER BY m.Number1";

// A result row's columns, read one after the other. Each is read once; as NULL reads as zero or as
// no text, only such a read looks at the column's type, as the project's reads do.
class Columns {
 public:
  explicit Columns(sqlite3_stmt* statement) : statement_(statement) {}

  bool NextIsNull() const { return sqlite3_column_type(statement_, at_) == SQLITE_NULL; }
  void Skip(int count) { at_ += count; }
  int32_t Int() { return sqlite3_column_int(statement_, at_++); }
  bool Flag() { return Int() != 0; }
  std::optional<int32_t> MaybeInt() { return Present(sqlite3_column_int(statement_, at_)); }
  std::optional<int64_t> MaybeInt64() { return Present(sqlite3_column_int64(statement_, at_)); }
  std::optional<double> MaybeReal() { return Present(sqlite3_column_double(statement_, at_)); }
  std::optional<std::string> MaybeText() {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, at_));
    if (text == nullptr) {
      const bool absent = NextIsNull();
      ++at_;
      return absent ? std::nullopt : std::optional<std::string>(std::string());
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, at_++)));
  }
  std::optional<DateTime> MaybeDate() {
    const std::optional<int64_t> ticks = MaybeInt64();
    if (!ticks) return std::nullopt;
    return DateTime(*ticks, platform::core::DateTimeKind::Utc);
  }

 private:
  template <class T>
  std::optional<T> Present(T value) {
    const bool absent = value == T{} && NextIsNull();
    ++at_;
    if (absent) return std::nullopt;
    return value;
  }

  sqlite3_stmt* statement_;
  int at_ = 0;
};

constexpr int DetailColumns = 15;
constexpr int EventColumns = 5;

std::shared_ptr<DetailRecord> DetailAt(Columns& at) {
  if (at.NextIsNull()) {
    at.Skip(DetailColumns);
    return nullptr;
  }
  auto detail = std::make_shared<DetailRecord>();
  detail->Number1 = at.Int();
  detail->Optional1 = at.MaybeDate();
  detail->Optional2 = at.MaybeDate();
  detail->OptionalNumber1 = at.MaybeInt();
  detail->OptionalValue1 = at.MaybeReal();
  detail->OptionalValue2 = at.MaybeReal();
  detail->KindA = at.Int();
  detail->Optional3 = at.MaybeDate();
  detail->OptionalNumber2 = at.MaybeInt();
  detail->KindB = static_cast<DetailKind>(at.Int());
  detail->FlagA = at.Flag();
  detail->FlagB = at.Flag();
  detail->FlagC = at.Flag();
  detail->OptionalNumber3 = at.MaybeInt();
  detail->Ref1 = at.MaybeText();
  return detail;
}

std::shared_ptr<EventRecord> EventAt(Columns& at) {
  if (at.NextIsNull()) {
    at.Skip(EventColumns);
    return nullptr;
  }
  auto event = std::make_shared<EventRecord>();
  event->Ref1 = at.MaybeText();
  event->Kind = static_cast<EventKind>(at.Int());
  event->Ref2 = at.MaybeText();
  event->Date1 = at.MaybeDate();
  event->Text1 = at.MaybeText();
  return event;
}

std::vector<std::shared_ptr<const MainEntityRecord>> PlainJoin(sqlite3_stmt* statement) {
  std::vector<std::shared_ptr<const MainEntityRecord>> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    Columns at(statement);
    auto row = std::make_shared<MainEntityRecord>();
    row->Number1 = at.Int();
    row->OptionalNumber1 = at.MaybeInt();
    row->Ref2 = at.MaybeText();
    row->Date1 = at.MaybeDate();
    row->Category = at.MaybeText();
    row->Date3 = at.MaybeDate();
    row->Date5 = at.MaybeDate();
    row->Variant = at.MaybeText();
    row->State = at.Int();
    row->OptionalNumber2 = at.MaybeInt();
    row->Kind = static_cast<EntityKind>(at.Int());
    row->Date6 = at.MaybeDate();
    row->Date8 = at.MaybeDate();
    row->Date9 = at.MaybeDate();
    row->Date10 = at.MaybeDate();
    row->Date11 = at.MaybeDate();
    row->Ref4 = at.MaybeText();
    row->SubjectId = at.MaybeInt64();
    row->Text1 = at.MaybeText();
    row->Text2 = at.MaybeText();
    std::optional<std::string> key = at.MaybeText();
    row->Ref7 = row->SubjectId ? std::move(key) : std::string();
    row->Ref8 = DetailAt(at);
    if (std::shared_ptr<EventRecord> event = EventAt(at)) {
      event->Related = EventAt(at);
      row->Ref6 = std::move(event);
    }
    rows.push_back(std::move(row));
  }
  sqlite3_reset(statement);
  return rows;
}

// The members both joins read from the tables; the texts the project's join derives from the
// detail and the subject's label are left out.
auto StoredMembers(const MainEntityRecord& r) {
  return std::tie(r.Number1, r.OptionalNumber1, r.Ref2, r.Date1, r.Category, r.Date3, r.Date5,
                  r.Variant, r.State, r.OptionalNumber2, r.Kind, r.Date6, r.Date8, r.Date9,
                  r.Date10, r.Date11, r.Ref4, r.SubjectId);
}
auto StoredMembers(const DetailRecord& r) {
  return std::tie(r.Number1, r.Optional1, r.Optional2, r.OptionalNumber1, r.OptionalValue1,
                  r.OptionalValue2, r.KindA, r.Optional3, r.OptionalNumber2, r.KindB, r.FlagA,
                  r.FlagB, r.FlagC, r.OptionalNumber3, r.Ref1);
}
auto StoredMembers(const EventRecord& r) {
  return std::tie(r.Ref1, r.Kind, r.Ref2, r.Date1, r.Text1);
}

template <class T>
bool SameLinked(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
  if (!a || !b) return !a && !b;
  return StoredMembers(*a) == StoredMembers(*b);
}

bool SameRecords(const std::vector<std::shared_ptr<const MainEntityRecord>>& a,
                 const std::vector<std::shared_ptr<const MainEntityRecord>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const MainEntityRecord& x = *a[i];
    const MainEntityRecord& y = *b[i];
    if (StoredMembers(x) != StoredMembers(y) || !SameLinked(x.Ref8, y.Ref8) ||
        !SameLinked(x.Ref6, y.Ref6) ||
        (x.Ref6 && y.Ref6 && !SameLinked(x.Ref6->Related, y.Ref6->Related))) {
      return false;
    }
  }
  return true;
}

// Whether the plan reads any table row by row where it should look up by key.
void CheckPlan(sqlite3* db, benchmark::State& state) {
  const RawStatement plan = PrepareRaw(db, std::string("EXPLAIN QUERY PLAN ") + JoinSql);
  int scans = 0;
  while (sqlite3_step(plan.get()) == SQLITE_ROW) {
    const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan.get(), 3));
    if (detail.rfind("SCAN", 0) == 0 && detail.find("SCAN m") != 0) ++scans;
  }
  if (scans != 0) state.SkipWithError("the baseline's plan scans a joined table per row");
}

template <class F>
double Seconds(F run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class F>
double BestSeconds(int runs, F run) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(run));
  return best;
}

// The reload of the source, its twelve tiles and a launcher, against one SQL statement of the
// same join read into the same records, the two in turn in every iteration: ratio = baseline /
// reload.
void BM_DashboardReload(benchmark::State& state) {
  FillDashboard();
  const RawDatabase db = OpenRawDatabase(LocalDatabase::Connection().Path(), SQLITE_OPEN_READONLY);
  CheckPlan(db.get(), state);
  const RawStatement join = PrepareRaw(db.get(), JoinSql);
  Dashboard dashboard;
  dashboard.Reload();
  if (!SameRecords(PlainJoin(join.get()), dashboard.Source->Records().Items())) {
    state.SkipWithError("The baseline reads other records.");
    return;
  }
  size_t baselineRows = 0;
  double baseline = 0;
  double mainThread = 0;
  double total = 0;
  for (auto _ : state) {
    // Freed outside the timing, as the reload leaves the freeing of its previous records to the
    // thread pool.
    std::vector<std::shared_ptr<const MainEntityRecord>> rows;
    baseline += Seconds([&] { rows = PlainJoin(join.get()); });
    baselineRows = rows.size();
    total += Seconds([&] { mainThread += dashboard.Reload(); });
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["records"] = static_cast<double>(dashboard.Source->Records().Count());
  state.counters["baseline_records"] = static_cast<double>(baselineRows);
  state.counters["baseline_ms"] = baseline / iterations * 1000;
  state.counters["main_thread_ms"] = mainThread / iterations * 1000;
  state.counters["ratio"] = baseline / total;
}
// A few reloads swing with the machine; a repetition of several evens it out, so that the median
// of five repetitions holds from run to run.
BENCHMARK(BM_DashboardReload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// One search text change on a launcher over 10 000 records until Items has announced its
// reset: a digit appended, then the text cleared.
void BM_LauncherSearch(benchmark::State& state) {
  Fill(10000, 1, 2);
  const auto source = StoreJoinViewModel::Create();
  RunUntilExecuted(source->LoadCommand());
  PageLauncherViewModel launcher(source);
  int resets = 0;
  const auto counting = launcher.Items().CollectionChanged().Subscribe(
      [&](const platform::rx::CollectionChangedArgs&) { ++resets; });
  bool digit = false;
  for (auto _ : state) {
    digit = !digit;
    launcher.SearchText.Set(digit ? "7" : "");
  }
  const double reference = BestSeconds(5, [&] {
    for (const std::string text : {"7", ""}) {
      std::vector<const MainEntityRecord*> matching;
      for (const auto& row : source->OrderedRecords().Items()) {
        const std::string number =
            row->OptionalNumber1 ? std::to_string(*row->OptionalNumber1) : std::string();
        if (text.empty() || ContainsText(number, text, TextComparison::Exact)) {
          matching.push_back(row.get());
        }
      }
      benchmark::DoNotOptimize(matching.data());
    }
  });
  state.counters["records"] = static_cast<double>(source->Records().Count());
  state.counters["resets"] = benchmark::Counter(resets, benchmark::Counter::kAvgIterations);
  // The plain loop's time for one change over the launcher's.
  state.counters["reference_ratio"] = benchmark::Counter(
      reference / 2 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LauncherSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
