// One full synchronisation from a development server in this process, over loopback HTTPS, into the
// local database, against the same work written by hand in its strong form: one request stream per
// collection at once, as the synchronisation runs them, each stream fetching its pages over the
// same transport and reading each reply on its own thread with an event-driven parse straight into
// typed rows (no document tree, no lookup of a value by key; each column's kind found once, room
// for a page's rows reserved from the page size, every text a view into its reply but those the
// parser made itself), then every row stored in one transaction through statements prepared once
// for every synchronisation, with static binds, on a connection without SQLite's mutex. Both sides
// free their rows inside the timing, as the synchronisation frees its own. "ratio" is by hand /
// synchronisation and aims to stay at 0.9 or above. "floor_ratio" sets the synchronisation against
// the machine's floor for the same rows, without the transfer: simdjson's one-pass on-demand parser
// built for this machine's kernel reading each table's fetched replies on a thread of its own into
// rows made once (texts views into the replies, dates read by their fixed shape), then the same raw
// inserts. The floor runs only where the machine has its instruction set; elsewhere the label says
// it was skipped.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/RawSqlite.h"
#include "bench/RowEvents.h"
#include "bench/floor/FloorKernel.h"
#include "bench/floor/SyncFloor.h"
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
  TableShape Shape;
  // The bodies as fetched once, for the floor, each with the room its parser reads past the end.
  std::vector<std::string> Bodies;

  std::size_t Width() const { return Shape.Kinds.size(); }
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
  // The columns whose texts are dates or enumeration names, by name.
  std::map<std::string, ColumnKind, std::less<>> fromText;
  std::map<std::string, const platform::core::EnumInfo*, std::less<>> enums;
  platform::json::ForEachMember<T>([&](auto member, const platform::json::MemberInfo& info) {
    using M = typename platform::core::OptionalOf<
        std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>>::type;
    if constexpr (platform::core::DescribedEnum<M>) {
      fromText[info.Column] = ColumnKind::Name;
      enums[info.Column] = &platform::core::EnumInfo::Of<M>();
    } else if constexpr (std::is_same_v<M, DateTime>) {
      fromText[info.Column] = ColumnKind::Date;
    }
  });
  TableShape& shape = replies.Shape;
  for (const ColumnSpec& column : schema.Columns()) {
    std::string key = column.Name;
    key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    shape.Keys.push_back(std::move(key));
    const auto text = fromText.find(column.Name);
    shape.Kinds.push_back(column.Type == "REAL"    ? ColumnKind::Real
                          : column.Type == "TEXT"  ? ColumnKind::Text
                          : text != fromText.end() ? text->second
                                                   : ColumnKind::Whole);
    const auto names = enums.find(column.Name);
    shape.Names.push_back(names == enums.end() ? nullptr : names->second);
  }
  return replies;
}

// The rows of one reply: its body, and its cells row after row as wide as the table, whose texts
// are views into the body or into the texts the parser made itself (joined from parts or
// unescaped), kept beside it.
struct Block {
  std::string Body;
  std::vector<Cell> Cells;
  std::deque<std::string> Made;
  std::size_t Count = 0;
};

// One table's rows, a block for each reply; no block moves while views into it live.
using TableRows = std::deque<Block>;

void SetWhole(Cell& cell, int64_t whole) {
  cell.Whole = whole;
  cell.Set = true;
}

void SetReal(Cell& cell, double real) {
  cell.Real = real;
  cell.Set = true;
}

// Equal by the column's kind: texts by their characters, reals but for their last place, which
// two correct parsers may round apart.
bool SameCells(const TableShape& shape, std::span<const Cell> a, std::span<const Cell> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Cell& x = a[i];
    const Cell& y = b[i];
    if (x.Set != y.Set) return false;
    if (!x.Set) continue;
    switch (shape.Kinds[i % shape.Kinds.size()]) {
      case ColumnKind::Real:
        if (x.Real != y.Real && std::abs(x.Real - y.Real) > std::abs(x.Real) * 4e-16) return false;
        break;
      case ColumnKind::Text:
        if (std::string_view(x.Text, x.Size) != std::string_view(y.Text, y.Size)) return false;
        break;
      default:
        if (x.Whole != y.Whole) return false;
    }
  }
  return true;
}

// The column a key names; the writer keeps the declared order, so the one after the last is
// tried first.
std::ptrdiff_t ColumnOf(const TableShape& shape, std::string_view key, std::ptrdiff_t last) {
  const auto next = static_cast<std::size_t>(last + 1);
  if (next < shape.Keys.size() && shape.Keys[next] == key) return last + 1;
  for (std::size_t i = 0; i < shape.Keys.size(); ++i) {
    if (shape.Keys[i] == key) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// The parser's events for one reply: an envelope with "items" or a bare list, whose objects
// are the rows (or, for groups, hold "key" and the "children" that are the rows).
class ReplyEvents : public RowEvents<ReplyEvents> {
 public:
  ReplyEvents(const TableShape& shape, Block& block)
      : shape_(shape), width_(shape.Kinds.size()), block_(block) {}

  bool on_object_begin(boost::system::error_code&) {
    ++depth_;
    if (depth_ == 1) itemDepth_ = 3;
    if (depth_ == itemDepth_ && inItems_) {
      if (shape_.Grouped) {
        groupFirst_ = block_.Count;
        groupKey_ = Cell{};
        inKey_ = false;
      } else {
        StartRow();
      }
    } else if (shape_.Grouped && depth_ == itemDepth_ + 2 && inItems_) {
      StartRow();
    }
    return true;
  }
  bool on_object_end(std::size_t, boost::system::error_code&) {
    if (shape_.Grouped && depth_ == itemDepth_ && inItems_) {
      for (std::size_t row = groupFirst_; row < block_.Count; ++row) {
        block_.Cells[row * width_] = groupKey_;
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
      if (shape_.Grouped) {
        inKey_ = key == "key";
      } else {
        column_ = ColumnOf(shape_, key, column_);
      }
    } else if (inItems_ && shape_.Grouped && depth_ == itemDepth_ + 2) {
      column_ = key == "text" ? 1 : key == "value" ? 2 : -1;
    }
  }
  // A date as UTC ticks and an enumeration member as its number, as the tables store them.
  void String(std::string_view text) {
    Cell* cell = Target();
    if (cell == nullptr) return;
    switch (Kind()) {
      case ColumnKind::Text: {
        const std::string_view kept = Kept(text);
        cell->Text = kept.data();
        cell->Size = static_cast<uint32_t>(kept.size());
        cell->Set = true;
        return;
      }
      case ColumnKind::Date: {
        const auto date = platform::json::ParseIsoDateTime(text);
        if (!date || !date->Offset) throw std::runtime_error("not a date with offset");
        SetWhole(*cell, date->ClockTicks - date->Offset->Ticks());
        return;
      }
      case ColumnKind::Name: {
        const auto* member = shape_.Names[Column()]->FindName(text, true);
        if (member == nullptr) throw std::runtime_error("not a member name");
        SetWhole(*cell, member->Number);
        return;
      }
      default:
        throw std::runtime_error("a text where a number belongs");
    }
  }
  bool on_int64(int64_t value, boost::json::string_view, boost::system::error_code&) {
    if (Cell* cell = Target()) Whole(*cell, value);
    return true;
  }
  bool on_uint64(uint64_t value, boost::json::string_view, boost::system::error_code&) {
    Cell* cell = Target();
    if (cell == nullptr) return true;
    if (!std::in_range<int64_t>(value)) throw std::runtime_error("overflow");
    Whole(*cell, static_cast<int64_t>(value));
    return true;
  }
  bool on_double(double, boost::json::string_view text, boost::system::error_code&) {
    Cell* cell = Target();
    if (cell == nullptr) return true;
    if (Kind() != ColumnKind::Real) throw std::runtime_error("a real where none belongs");
    SetReal(*cell, RealOf(text));
    return true;
  }
  bool on_bool(bool value, boost::system::error_code&) {
    Cell* cell = Target();
    if (cell == nullptr) return true;
    if (Kind() != ColumnKind::Whole) throw std::runtime_error("a flag where none belongs");
    SetWhole(*cell, value ? 1 : 0);
    return true;
  }
  bool on_null(boost::system::error_code&) {
    if (Cell* cell = Target()) *cell = Cell{};
    return true;
  }

 private:
  void StartRow() {
    block_.Cells.resize(block_.Cells.size() + width_);
    ++block_.Count;
    column_ = -1;
  }
  // The cell the value the parser stands on goes to, if any.
  Cell* Target() {
    if (!inItems_) return nullptr;
    if (shape_.Grouped && depth_ == itemDepth_) {
      if (!inKey_) return nullptr;
      column_ = 0;
      return &groupKey_;
    }
    const bool inRow = shape_.Grouped ? depth_ == itemDepth_ + 2 : depth_ == itemDepth_;
    if (!inRow || column_ < 0) return nullptr;
    return &block_.Cells[(block_.Count - 1) * width_ + Column()];
  }
  std::size_t Column() const { return static_cast<std::size_t>(column_); }
  ColumnKind Kind() const { return shape_.Kinds[Column()]; }
  void Whole(Cell& cell, int64_t value) const {
    switch (Kind()) {
      case ColumnKind::Whole:
        SetWhole(cell, value);
        return;
      case ColumnKind::Real:
        SetReal(cell, static_cast<double>(value));
        return;
      default:
        throw std::runtime_error("a number where none belongs");
    }
  }
  // The text where it stands in the body, or a copy of one the parser made itself.
  std::string_view Kept(std::string_view text) {
    const std::less<const char*> before;
    const char* body = block_.Body.data();
    if (!before(text.data(), body) &&
        !before(body + block_.Body.size(), text.data() + text.size())) {
      return text;
    }
    return block_.Made.emplace_back(text);
  }

  const TableShape& shape_;
  const std::size_t width_;
  Block& block_;
  Cell groupKey_;
  std::size_t groupFirst_ = 0;
  std::ptrdiff_t column_ = -1;
  int depth_ = 0;
  int itemDepth_ = 2;
  bool atItems_ = false;
  bool inItems_ = false;
  bool inKey_ = false;
};

// Reads the block's body into its cells, with room for a page's rows; the number of its items.
std::size_t ReadReply(const TableShape& shape, Block& block) {
  block.Cells.reserve(PagedSyncService::PageSize * shape.Kinds.size());
  ParseRows<ReplyEvents>(block.Body, shape, block);
  return block.Count;
}

// Binds and inserts each row of the cells; their texts outlive every step, so they are bound
// where they stand.
void InsertCells(sqlite3_stmt* insert, const TableShape& shape, std::span<const Cell> cells) {
  const std::size_t width = shape.Kinds.size();
  for (std::size_t row = 0; row < cells.size(); row += width) {
    for (std::size_t column = 0; column < width; ++column) {
      const Cell& cell = cells[row + column];
      const int index = static_cast<int>(column + 1);
      if (!cell.Set) {
        sqlite3_bind_null(insert, index);
        continue;
      }
      switch (shape.Kinds[column]) {
        case ColumnKind::Real:
          sqlite3_bind_double(insert, index, cell.Real);
          break;
        case ColumnKind::Text:
          sqlite3_bind_text(insert, index, cell.Text, static_cast<int>(cell.Size), SQLITE_STATIC);
          break;
        default:
          sqlite3_bind_int64(insert, index, cell.Whole);
      }
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
}

// A database of the downloads' tables for raw inserts, each table's insert prepared once for every
// synchronisation, as the project's connection keeps its statements.
class RawStore {
 public:
  RawStore(const std::filesystem::path& path, const std::vector<Replies>& downloads)
      : db_(OpenRawDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
    for (const Replies& replies : downloads) {
      for (const std::string& sql : replies.CreateSql) {
        sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
      }
      inserts_.push_back(replies.Width() > 0 ? PrepareRaw(db_.get(), replies.InsertSql)
                                             : RawStatement(nullptr, &sqlite3_finalize));
    }
  }

  sqlite3* Db() const { return db_.get(); }
  // The insert of the download at the index; none for one without a table.
  sqlite3_stmt* Insert(std::size_t download) const { return inserts_[download].get(); }

 private:
  RawDatabase db_;
  std::vector<RawStatement> inserts_;
};

// In one transaction, each table emptied and its rows stored through its statement, each reply's
// rows as storeReply(insert, index of the reply) stores them.
template <class StoreReply>
void StoreTables(const RawStore& store, const std::vector<Replies>& downloads,
                 StoreReply storeReply) {
  sqlite3* db = store.Db();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; i < downloads.size(); ++i) {
    const Replies& replies = downloads[i];
    if (replies.Width() == 0) continue;
    sqlite3_exec(db, ("DELETE FROM \"" + replies.Table + "\"").c_str(), nullptr, nullptr, nullptr);
    storeReply(store.Insert(i), i);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Stores the hand-written rows; the number of rows.
std::size_t StoreAll(const RawStore& store, const std::vector<Replies>& downloads,
                     const std::vector<TableRows>& rows) {
  std::size_t count = 0;
  StoreTables(store, downloads, [&](sqlite3_stmt* insert, std::size_t table) {
    for (const Block& block : rows[table]) {
      InsertCells(insert, downloads[table].Shape, block.Cells);
      count += block.Count;
    }
  });
  return count;
}

// What the floor reads one table's fetched replies into, made once before the timing: for each
// reply its cells, room for the texts the parser unescapes, and the number of its rows.
struct FloorTable {
  SyncFloor Reader;
  std::vector<std::vector<Cell>> Cells;
  std::vector<std::unique_ptr<char[]>> Made;
  std::vector<std::size_t> Rows;
};

// The floor's tables, each reply with the room for the rows the hand-written side read from it.
std::deque<FloorTable> MakeFloor(const std::vector<Replies>& downloads,
                                 const std::vector<TableRows>& byHand) {
  std::deque<FloorTable> floor;
  for (std::size_t i = 0; i < downloads.size(); ++i) {
    FloorTable& table = floor.emplace_back();
    for (std::size_t page = 0; page < downloads[i].Bodies.size(); ++page) {
      table.Cells.emplace_back(page < byHand[i].size() ? byHand[i][page].Cells.size() : 0);
      table.Made.push_back(
          std::make_unique_for_overwrite<char[]>(downloads[i].Bodies[page].size()));
      table.Rows.push_back(0);
    }
  }
  return floor;
}

void ReadAtFloor(const Replies& replies, FloorTable& table) {
  for (std::size_t page = 0; page < replies.Bodies.size(); ++page) {
    const std::string& body = replies.Bodies[page];
    table.Rows[page] = table.Reader.Read(replies.Shape, body, table.Cells[page],
                                         {table.Made[page].get(), body.size()});
  }
}

// Each table's fetched replies read on a thread of its own, as the streams read them, then
// their rows stored.
void StoreAtFloor(const RawStore& store, const std::vector<Replies>& downloads,
                  std::deque<FloorTable>& floor) {
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < downloads.size(); ++i) {
    if (downloads[i].Width() > 0) {
      readers.emplace_back([&, i] { ReadAtFloor(downloads[i], floor[i]); });
    }
  }
  for (std::thread& reader : readers) reader.join();
  StoreTables(store, downloads, [&](sqlite3_stmt* insert, std::size_t table) {
    const Replies& replies = downloads[table];
    for (std::size_t page = 0; page < replies.Bodies.size(); ++page) {
      InsertCells(
          insert, replies.Shape,
          std::span(floor[table].Cells[page]).first(floor[table].Rows[page] * replies.Width()));
    }
  });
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

  // One collection's stream: its pages one after the other, each read into its block on this
  // thread as it comes in. The bodies are kept for the floor when asked.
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
      Block& block = rows.emplace_back();
      block.Body = platform::async::Wait(client.SendAsync(std::move(request))).Body;
      const std::size_t items = ReadReply(replies.Shape, block);
      if (keepBodies) {
        std::string& kept = replies.Bodies.emplace_back(block.Body);
        kept.reserve(kept.size() + FloorPadding);
      }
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

  void FetchBodies() {
    Token = platform::async::Wait(ShellState->GetAccessTokenAsync());
    Downloads.push_back(RepliesOf<MainEntityRecord>("entities", true));
    Downloads.push_back(RepliesOf<TextMappedRecord>("subjects/labels", false));
    Downloads.push_back(RepliesOf<DataRecord43>("subjects", false));
    Downloads.push_back(RepliesOf<FlattenedRow>("parameters", false));
    Downloads.back().Shape.Grouped = true;
    Downloads.push_back(RepliesOf<DetailRecord>("details", true));
    Downloads.push_back(RepliesOf<EventRecord>("events", true));
    Downloads.emplace_back().Path = "rights";
    DownloadByHand(true);
  }
};

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

// Whether the floor reads every fetched reply into the rows the hand-written side reads from the
// same reply.
bool FloorReadsSameRows(const std::vector<Replies>& downloads, const std::vector<TableRows>& byHand,
                        std::deque<FloorTable>& floor) {
  for (std::size_t i = 0; i < downloads.size(); ++i) {
    const Replies& replies = downloads[i];
    if (replies.Width() == 0) continue;
    if (byHand[i].size() != replies.Bodies.size()) return false;
    ReadAtFloor(replies, floor[i]);
    for (std::size_t page = 0; page < replies.Bodies.size(); ++page) {
      const std::span<const Cell> cells =
          std::span(floor[i].Cells[page]).first(floor[i].Rows[page] * replies.Width());
      if (!SameCells(replies.Shape, byHand[i][page].Cells, cells)) return false;
    }
  }
  return true;
}

void BM_FullSync(benchmark::State& state) {
  static Device device;
  const RawStore raw(device.Folder / "raw.db", device.Downloads);
  const RawStore floor(device.Folder / "floor.db", device.Downloads);
  std::deque<FloorTable> floorTables;
  const bool atFloor = MachineRunsFloors();
  if (atFloor) {
    const std::vector<TableRows> byHand = device.DownloadByHand(false);
    floorTables = MakeFloor(device.Downloads, byHand);
    if (!FloorReadsSameRows(device.Downloads, byHand, floorTables)) {
      state.SkipWithError("The floor's decode reads other rows.");
      return;
    }
  } else {
    state.SetLabel(FloorSkipped);
  }
  const auto& command = device.Coordinator->FullSyncCommand();

  double byHand = 0;
  double synchronised = 0;
  double floorTime = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    const std::size_t rows = StoreAll(raw, device.Downloads, device.DownloadByHand(false));
    byHand += Seconds(std::chrono::steady_clock::now() - begin);
    if (rows != Device::Rows) state.SkipWithError("The replies hold other rows.");

    begin = std::chrono::steady_clock::now();
    const bool finished = platform::async::Wait(command->Execute().Start());
    synchronised += Seconds(std::chrono::steady_clock::now() - begin);
    if (!finished) state.SkipWithError("The synchronisation failed.");

    if (!atFloor) continue;
    begin = std::chrono::steady_clock::now();
    StoreAtFloor(floor, device.Downloads, floorTables);
    floorTime += Seconds(std::chrono::steady_clock::now() - begin);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["by_hand_ms"] = byHand / iterations * 1000;
  state.counters["sync_ms"] = synchronised / iterations * 1000;
  state.counters["ratio"] = byHand / synchronised;
  if (atFloor) {
    state.counters["floor_ms"] = floorTime / iterations * 1000;
    state.counters["floor_ratio"] = floorTime / synchronised;
  }
}
// A single synchronisation's time swings with the disk's commit; a repetition of several evens it
// out, so that the median of five repetitions holds from run to run.
BENCHMARK(BM_FullSync)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
