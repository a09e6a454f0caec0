// One full synchronisation from a development server in this process, over loopback HTTPS, into
// the local database, against the same work written by hand in its strong form: one request
// stream per collection at once, as the synchronisation runs them, each stream fetching its pages
// over the same transport and reading each reply on its own thread with an event-driven parse
// straight into typed rows (no document tree, no lookup of a value by key), then every row stored
// in one transaction through prepared statements with static binds on a connection without
// SQLite's mutex. "ratio" is by hand / synchronisation and aims to stay at 0.9 or above.
// "floor_ratio" sets the synchronisation against the machine's floor for the same rows, without
// the transfer: simdjson's typed decode (through its run-time dispatch) of the fetched replies
// plus the same raw inserts.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <sqlite3.h>

#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/RowEvents.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Enum.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/json/IsoDateText.h"
#include "platform/json/RecordInfo.h"
#include "platform/locator/ILogSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/net/HttpClient.h"
#include "platform/sql/TableMapping.h"
#include "server/AuxApiClientProvider.h"
#include "server/CurrentContextService.h"
#include "server/PagedSyncService.h"
#include "server/ServerApiClientProvider.h"
#include "server/ShellStateService.h"
#include "server/SyncCoordinator.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/FeatureId.h"
#include "server/records/FlattenedRow.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/RightId.h"
#include "server/records/TextMappedRecord.h"
#include "settings/AppObjectCache.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/TrustedServers.h"
#include "tools/devserver/DevServer.h"

namespace {

using namespace velkaro;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::sql::ColumnSpec;
using platform::sql::TableMapping;

// The lines of the server and of the run are not what is measured.
class Silent final : public platform::locator::ILogSink {
 public:
  void Write(const platform::locator::LogRecord&) override {}
};

// One table's download and how its rows are stored by hand.
struct Replies {
  std::string Table;
  // The path of its download and whether it comes in pages.
  std::string Path;
  bool Paged = false;
  // The table and its indexes, as the local database has them.
  std::vector<std::string> CreateSql;
  std::string InsertSql;
  std::vector<ColumnSpec> Columns;
  // The JSON name of each column, and the enumeration whose names an INTEGER column takes.
  std::vector<std::string> Keys;
  std::vector<const platform::core::EnumInfo*> Enums;
  // Parameter groups, whose children are the rows; otherwise the items are.
  bool Grouped = false;
  // The bodies as fetched once, for the floor.
  std::vector<std::string> Bodies;
};

template <class T>
Replies RepliesOf(std::string path, bool paged) {
  const auto& schema = TableMapping<T>::Get().Schema();
  Replies replies;
  replies.Table = schema.Table();
  replies.Path = std::move(path);
  replies.Paged = paged;
  replies.CreateSql = {schema.CreateSql()};
  replies.CreateSql.insert(replies.CreateSql.end(), schema.IndexSql().begin(),
                           schema.IndexSql().end());
  replies.InsertSql = schema.InsertSql();
  replies.Columns = schema.Columns();
  std::map<std::string, const platform::core::EnumInfo*, std::less<>> enums;
  platform::json::ForEachMember<T>([&](auto member, const platform::json::MemberInfo& info) {
    using M = typename platform::core::OptionalOf<
        std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>>::type;
    if constexpr (platform::core::DescribedEnum<M>) {
      enums[info.Column] = &platform::core::EnumInfo::Of<M>();
    }
  });
  for (const ColumnSpec& column : replies.Columns) {
    std::string key = column.Name;
    key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    replies.Keys.push_back(std::move(key));
    const auto found = enums.find(column.Name);
    replies.Enums.push_back(found == enums.end() ? nullptr : found->second);
  }
  return replies;
}

// One column value of a row, typed as it is stored.
struct Cell {
  enum class Kind : uint8_t { Null, Whole, Real, Text };
  Kind Type = Kind::Null;
  int64_t Whole = 0;
  double Real = 0;
  std::string Text;

  bool operator==(const Cell& other) const {
    if (Type != other.Type) return false;
    if (Type == Kind::Real) {
      // Two correct parsers may round a double's last place apart.
      return Real == other.Real || std::abs(Real - other.Real) <= std::abs(Real) * 4e-16;
    }
    return Whole == other.Whole && Text == other.Text;
  }
};

// The rows of one table, row after row, each as many cells as the table has columns.
struct TableRows {
  std::vector<Cell> Cells;
  std::size_t Count = 0;

  bool operator==(const TableRows&) const = default;
};

// Puts the values of one table's replies into its cells by the column's type.
class CellWriter {
 public:
  explicit CellWriter(const Replies& replies) : replies_(replies) {}

  void Whole(Cell& cell, std::size_t column, int64_t value) const {
    if (replies_.Columns[column].Type == "REAL") {
      Real(cell, static_cast<double>(value));
    } else {
      cell.Type = Cell::Kind::Whole;
      cell.Whole = value;
    }
  }
  static void Real(Cell& cell, double value) {
    cell.Type = Cell::Kind::Real;
    cell.Real = value;
  }
  static void Flag(Cell& cell, bool value) {
    cell.Type = Cell::Kind::Whole;
    cell.Whole = value ? 1 : 0;
  }
  // A date-time as UTC ticks and an enumeration member as its number, as the tables store them.
  void Text(Cell& cell, std::size_t column, std::string_view text) const {
    if (replies_.Columns[column].Type != "INTEGER") {
      cell.Type = Cell::Kind::Text;
      cell.Text.assign(text);
      return;
    }
    cell.Type = Cell::Kind::Whole;
    if (const auto* names = replies_.Enums[column]) {
      const auto* member = names->FindName(text, true);
      if (member == nullptr) throw std::runtime_error("not a member name");
      cell.Whole = member->Number;
      return;
    }
    const auto date = platform::json::ParseIsoDateTime(text);
    if (!date || !date->Offset) throw std::runtime_error("not a date with offset");
    cell.Whole = date->ClockTicks - date->Offset->Ticks();
  }

 private:
  const Replies& replies_;
};

// The column a key names; the writer keeps the declared order, so the one after the last is
// tried first.
std::ptrdiff_t ColumnOf(const Replies& replies, std::string_view key, std::ptrdiff_t last) {
  const auto next = static_cast<std::size_t>(last + 1);
  if (next < replies.Keys.size() && replies.Keys[next] == key) return last + 1;
  for (std::size_t i = 0; i < replies.Keys.size(); ++i) {
    if (replies.Keys[i] == key) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// The parser's events for one reply: an envelope with "items" or a bare list, whose objects
// are the rows (or, for groups, hold "key" and the "children" that are the rows).
class ReplyEvents : public RowEvents<ReplyEvents> {
 public:
  ReplyEvents(const Replies& replies, TableRows& rows)
      : replies_(replies), writer_(replies), rows_(rows) {}

  bool on_object_begin(boost::system::error_code&) {
    ++depth_;
    if (depth_ == 1) itemDepth_ = 3;
    if (depth_ == itemDepth_ && inItems_) {
      if (replies_.Grouped) {
        groupFirst_ = rows_.Count;
        groupKey_ = Cell{};
        inKey_ = false;
      } else {
        StartRow();
      }
    } else if (replies_.Grouped && depth_ == itemDepth_ + 2 && inItems_) {
      StartRow();
    }
    return true;
  }
  bool on_object_end(std::size_t, boost::system::error_code&) {
    if (replies_.Grouped && depth_ == itemDepth_ && inItems_) {
      for (std::size_t row = groupFirst_; row < rows_.Count; ++row) {
        rows_.Cells[row * replies_.Columns.size()] = groupKey_;
      }
    }
    --depth_;
    return true;
  }
  bool on_array_begin(boost::system::error_code&) {
    ++depth_;
    if (depth_ == 1) {
      itemDepth_ = 2;
      inItems_ = true;
    } else if (depth_ == 2 && itemDepth_ == 3) {
      inItems_ = atItems_;
    }
    return true;
  }
  bool on_array_end(std::size_t, boost::system::error_code&) {
    if (depth_ == 2 && itemDepth_ == 3) inItems_ = false;
    --depth_;
    return true;
  }
  void Key(std::string_view key) {
    if (depth_ == 1 && itemDepth_ == 3) {
      atItems_ = key == "items";
    } else if (inItems_ && depth_ == itemDepth_) {
      if (replies_.Grouped) {
        inKey_ = key == "key";
      } else {
        column_ = ColumnOf(replies_, key, column_);
      }
    } else if (inItems_ && replies_.Grouped && depth_ == itemDepth_ + 2) {
      column_ = key == "text" ? 1 : key == "value" ? 2 : -1;
    }
  }
  void String(std::string_view text) {
    if (Cell* cell = Target()) writer_.Text(*cell, Column(), text);
  }
  bool on_int64(int64_t value, boost::json::string_view, boost::system::error_code&) {
    if (Cell* cell = Target()) writer_.Whole(*cell, Column(), value);
    return true;
  }
  bool on_uint64(uint64_t value, boost::json::string_view, boost::system::error_code&) {
    if (Cell* cell = Target()) writer_.Whole(*cell, Column(), static_cast<int64_t>(value));
    return true;
  }
  bool on_double(double value, boost::json::string_view, boost::system::error_code&) {
    if (Cell* cell = Target()) CellWriter::Real(*cell, value);
    return true;
  }
  bool on_bool(bool value, boost::system::error_code&) {
    if (Cell* cell = Target()) CellWriter::Flag(*cell, value);
    return true;
  }
  bool on_null(boost::system::error_code&) {
    if (Cell* cell = Target()) *cell = Cell{};
    return true;
  }

 private:
  void StartRow() {
    rows_.Cells.resize(rows_.Cells.size() + replies_.Columns.size());
    ++rows_.Count;
    column_ = -1;
  }
  // The cell the value the parser stands on goes to, if any.
  Cell* Target() {
    if (!inItems_) return nullptr;
    if (replies_.Grouped && depth_ == itemDepth_) {
      if (!inKey_) return nullptr;
      column_ = 0;
      return &groupKey_;
    }
    const bool inRow = replies_.Grouped ? depth_ == itemDepth_ + 2 : depth_ == itemDepth_;
    if (!inRow || column_ < 0) return nullptr;
    return &rows_.Cells[(rows_.Count - 1) * replies_.Columns.size() +
                        static_cast<std::size_t>(column_)];
  }
  std::size_t Column() const { return static_cast<std::size_t>(column_); }

  const Replies& replies_;
  CellWriter writer_;
  TableRows& rows_;
  Cell groupKey_;
  std::size_t groupFirst_ = 0;
  std::ptrdiff_t column_ = -1;
  int depth_ = 0;
  int itemDepth_ = 2;
  bool atItems_ = false;
  bool inItems_ = false;
  bool inKey_ = false;
};

// Reads one reply into the rows; the number of its items.
std::size_t ReadReply(const Replies& replies, const std::string& body, TableRows& rows) {
  const std::size_t before = rows.Count;
  ParseRows<ReplyEvents>(body, replies, rows);
  return rows.Count - before;
}

// simdjson's typed decode of one reply into the same rows.
void ReadFloorValue(const CellWriter& writer, Cell& cell, std::size_t column,
                    simdjson::dom::element value) {
  switch (value.type()) {
    case simdjson::dom::element_type::INT64:
      writer.Whole(cell, column, value.get_int64());
      break;
    case simdjson::dom::element_type::UINT64:
      writer.Whole(cell, column, static_cast<int64_t>(value.get_uint64().value()));
      break;
    case simdjson::dom::element_type::DOUBLE:
      CellWriter::Real(cell, value.get_double());
      break;
    case simdjson::dom::element_type::BOOL:
      CellWriter::Flag(cell, value.get_bool());
      break;
    case simdjson::dom::element_type::STRING:
      writer.Text(cell, column, value.get_string());
      break;
    default:
      cell = Cell{};
  }
}

void ReadFloorReply(simdjson::dom::parser& parser, const Replies& replies, const std::string& body,
                    TableRows& rows) {
  const CellWriter writer(replies);
  const std::size_t width = replies.Columns.size();
  const simdjson::dom::element parsed = parser.parse(body);
  if (width == 0) return;
  const simdjson::dom::array items =
      parsed.is_array() ? parsed.get_array() : parsed["items"].get_array();
  const auto row = [&]() -> Cell* {
    rows.Cells.resize(rows.Cells.size() + width);
    ++rows.Count;
    return &rows.Cells[rows.Cells.size() - width];
  };
  for (const simdjson::dom::element item : items) {
    if (replies.Grouped) {
      Cell key;
      ReadFloorValue(writer, key, 0, item["key"]);
      for (const simdjson::dom::object child : item["children"].get_array()) {
        Cell* cells = row();
        cells[0] = key;
        ReadFloorValue(writer, cells[1], 1, child["text"]);
        ReadFloorValue(writer, cells[2], 2, child["value"]);
      }
      continue;
    }
    Cell* cells = row();
    std::ptrdiff_t column = -1;
    for (const auto field : item.get_object()) {
      column = ColumnOf(replies, field.key, column);
      if (column >= 0) {
        ReadFloorValue(writer, cells[column], static_cast<std::size_t>(column), field.value);
      }
    }
  }
}

// Stores the rows, each text bound where it stands: the rows outlive every step.
void StoreRows(sqlite3* db, const Replies& replies, const TableRows& rows) {
  sqlite3_exec(db, ("DELETE FROM \"" + replies.Table + "\"").c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, replies.InsertSql.c_str(), -1, &insert, nullptr);
  const std::size_t width = replies.Columns.size();
  for (std::size_t row = 0; row < rows.Count; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      const Cell& cell = rows.Cells[row * width + column];
      const int index = static_cast<int>(column + 1);
      switch (cell.Type) {
        case Cell::Kind::Null:
          sqlite3_bind_null(insert, index);
          break;
        case Cell::Kind::Whole:
          sqlite3_bind_int64(insert, index, cell.Whole);
          break;
        case Cell::Kind::Real:
          sqlite3_bind_double(insert, index, cell.Real);
          break;
        case Cell::Kind::Text:
          sqlite3_bind_text(insert, index, cell.Text.data(), static_cast<int>(cell.Text.size()),
                            SQLITE_STATIC);
          break;
      }
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
}

std::size_t StoreAll(sqlite3* db, const std::vector<Replies>& downloads,
                     const std::vector<TableRows>& rows) {
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::size_t count = 0;
  for (std::size_t i = 0; i < downloads.size(); ++i) {
    if (downloads[i].Columns.empty()) continue;
    StoreRows(db, downloads[i], rows[i]);
    count += rows[i].Count;
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return count;
}

// A device signed in to a server of the sizes the run is timed at, with its workspace open, and
// the bodies of every download fetched once.
struct Device {
  static constexpr int32_t Entities = 40000;
  static constexpr size_t Rows = 40000 + 40000 + 5000 + 2000 + 2000 + 5000;

  // A folder of this process alone, so runs in parallel never share a device.
  platform::ios::tests::TempFolder Temp;
  const std::filesystem::path& Folder = Temp.Path();
  testing::TrustedServers Trusted;
  std::unique_ptr<devserver::DevServer> Server;
  std::shared_ptr<ShellStateService> ShellState;
  std::shared_ptr<CurrentContextService> Context;
  std::shared_ptr<ServerApiClientProvider> Clients;
  std::shared_ptr<SyncCoordinator> Coordinator;
  std::vector<Replies> Downloads;
  std::string Token;

  Device() {
    platform::locator::LogManager::Instance()->SetSink(std::make_shared<Silent>());
    setenv("VELKARO_CACHE_DIR", (Folder / "Caches").c_str(), 1);
    setenv("VELKARO_KEY_DIR", (Folder / "Keychain").c_str(), 1);
    platform::ios::DeviceFolders::SetRoot(Folder);
    // Tokens and dates stay where the server's data starts.
    const DateTime reference(2024, 6, 3, 12, 0, 0, 0, DateTimeKind::Utc);
    platform::async::VirtualClock::Install(reference.Ticks());

    devserver::DevServerOptions options;
    options.Records = Entities;
    options.Events = Entities;
    options.Details = 5000;
    options.Subjects = 2000;
    options.ParameterRows = 5000;
    options.ReferenceTime = reference;
    options.Users.Add("bench:bench");
    // Everything but the service action, so no recent records are exchanged.
    options.Rights.emplace();
    for (const auto& member : platform::core::EnumInfo::Of<RightId>().Members()) {
      if (member.Number != static_cast<int64_t>(RightId::ServiceAction)) {
        options.Rights->push_back(member.Name);
      }
    }
    for (const auto& member : platform::core::EnumInfo::Of<FeatureId>().Members()) {
      options.Rights->push_back(member.Name);
    }
    Server = std::make_unique<devserver::DevServer>(options);
    Trusted.Trust(Server->CaCertificatePem());

    AppObjectCache::EnsureInitialized();
    LocalDatabase::InitializeDatabase();
    const auto environment = std::make_shared<testing::FakeApiEnvironment>(Server->BaseUrl());
    ShellState =
        std::make_shared<ShellStateService>(std::make_shared<AuxApiClientProvider>(environment));
    platform::async::Wait(ShellState->Ready());
    Context = std::make_shared<CurrentContextService>(ShellState);
    platform::async::Wait(Context->Ready());
    Clients = std::make_shared<ServerApiClientProvider>(environment, ShellState);
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(Clients);
    Coordinator = std::make_shared<SyncCoordinator>(Context, ShellState);
    platform::async::Wait(ShellState->SignInAsync("bench", "bench"));
    const auto api = platform::async::Wait(Clients->GetClientAsync());
    platform::async::Wait(
        ShellState->StartWorkspaceAsync(platform::async::Wait(api->Operation01()).Items.at(0)));
    FetchBodies();
  }

  ~Device() {
    Coordinator.reset();
    Server.reset();
    platform::core::SetCurrentClock(nullptr);
  }

  // One collection's stream: its pages one after the other, each read into the rows on this
  // thread as it comes in. The bodies are kept when asked.
  TableRows Download(Replies& replies, bool keepBodies) const {
    platform::net::HttpClient client;
    TableRows rows;
    for (int page = 1;; ++page) {
      std::string target = Server->BaseUrl() + "/" + replies.Path;
      if (replies.Paged) {
        target += "?page=" + std::to_string(page) +
                  "&pageSize=" + std::to_string(PagedSyncService::PageSize);
      }
      platform::net::HttpRequest request(platform::net::HttpMethod::Get, target);
      request.Headers().Add("Authorization", "Bearer " + Token);
      std::string body = platform::async::Wait(client.SendAsync(std::move(request))).Body;
      const std::size_t items = ReadReply(replies, body, rows);
      if (keepBodies) replies.Bodies.push_back(std::move(body));
      if (!replies.Paged || items < PagedSyncService::PageSize) break;
    }
    return rows;
  }

  // Every collection's stream at once, as the synchronisation runs them.
  std::vector<TableRows> DownloadByHand(bool keepBodies) {
    std::vector<TableRows> rows(Downloads.size());
    std::vector<std::thread> streams;
    for (std::size_t i = 0; i < Downloads.size(); ++i) {
      streams.emplace_back([&, i] { rows[i] = Download(Downloads[i], keepBodies); });
    }
    for (std::thread& stream : streams) stream.join();
    return rows;
  }

  std::vector<TableRows> DecodeFloor(simdjson::dom::parser& parser) const {
    std::vector<TableRows> rows(Downloads.size());
    for (std::size_t i = 0; i < Downloads.size(); ++i) {
      for (const std::string& body : Downloads[i].Bodies) {
        ReadFloorReply(parser, Downloads[i], body, rows[i]);
      }
    }
    return rows;
  }

  void FetchBodies() {
    Token = platform::async::Wait(ShellState->GetAccessTokenAsync());
    Downloads.push_back(RepliesOf<MainEntityRecord>("entities", true));
    Downloads.push_back(RepliesOf<TextMappedRecord>("subjects/labels", false));
    Downloads.push_back(RepliesOf<DataRecord43>("subjects", false));
    Downloads.push_back(RepliesOf<FlattenedRow>("parameters", false));
    Downloads.back().Grouped = true;
    Downloads.push_back(RepliesOf<DetailRecord>("details", true));
    Downloads.push_back(RepliesOf<EventRecord>("events", true));
    Downloads.emplace_back().Path = "rights";
    DownloadByHand(true);
  }
};

sqlite3* OpenRaw(const std::filesystem::path& path, const std::vector<Replies>& downloads) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  for (const Replies& replies : downloads) {
    for (const std::string& sql : replies.CreateSql) {
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
  }
  return db;
}

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

void BM_FullSync(benchmark::State& state) {
  static Device device;
  sqlite3* raw = OpenRaw(device.Folder / "raw.db", device.Downloads);
  sqlite3* floor = OpenRaw(device.Folder / "floor.db", device.Downloads);
  simdjson::dom::parser floorParser;
  if (device.DecodeFloor(floorParser) != device.DownloadByHand(false)) {
    state.SkipWithError("The floor's decode reads other rows.");
    return;
  }
  const auto& command = device.Coordinator->FullSyncCommand();

  double byHand = 0;
  double synchronised = 0;
  double atFloor = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    const std::size_t rows = StoreAll(raw, device.Downloads, device.DownloadByHand(false));
    byHand += Seconds(std::chrono::steady_clock::now() - begin);
    if (rows != Device::Rows) state.SkipWithError("The replies hold other rows.");

    begin = std::chrono::steady_clock::now();
    const bool finished = platform::async::Wait(command->Execute().Start());
    synchronised += Seconds(std::chrono::steady_clock::now() - begin);
    if (!finished) state.SkipWithError("The synchronisation failed.");

    begin = std::chrono::steady_clock::now();
    StoreAll(floor, device.Downloads, device.DecodeFloor(floorParser));
    atFloor += Seconds(std::chrono::steady_clock::now() - begin);
  }
  sqlite3_close(floor);
  sqlite3_close(raw);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["by_hand_ms"] = byHand / iterations * 1000;
  state.counters["sync_ms"] = synchronised / iterations * 1000;
  state.counters["floor_ms"] = atFloor / iterations * 1000;
  state.counters["ratio"] = byHand / synchronised;
  state.counters["floor_ratio"] = atFloor / synchronised;
}
BENCHMARK(BM_FullSync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
