// One full synchronisation from a development server in this process, over loopback HTTPS, into
// the local database, against parsing the same reply bytes with boost::json and storing the same
// rows with raw sqlite3 inserts. The ratio of the two times (by hand / synchronisation) is
// printed as "ratio"; the synchronisation aims to stay above 0.5.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Enum.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/json/IsoDateText.h"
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

// The reply bodies of one table's download, and how its rows are stored by hand.
struct Replies {
  std::string Table;
  // The table and its indexes, as the local database has them.
  std::vector<std::string> CreateSql;
  std::string InsertSql;
  std::vector<ColumnSpec> Columns;
  // The JSON name of each column.
  std::vector<std::string> Keys;
  std::vector<std::string> Bodies;
  // Parameter groups, whose children are the rows; otherwise the items are.
  bool Grouped = false;
};

template <class T>
Replies RepliesOf() {
  const auto& schema = TableMapping<T>::Get().Schema();
  Replies replies;
  replies.Table = schema.Table();
  replies.CreateSql = {schema.CreateSql()};
  replies.CreateSql.insert(replies.CreateSql.end(), schema.IndexSql().begin(),
                           schema.IndexSql().end());
  replies.InsertSql = schema.InsertSql();
  replies.Columns = schema.Columns();
  for (const ColumnSpec& column : replies.Columns) {
    std::string key = column.Name;
    key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    replies.Keys.push_back(std::move(key));
  }
  return replies;
}

// A date-time text as UTC ticks, as the tables store it; other texts as they are.
void BindText(sqlite3_stmt* insert, int index, const ColumnSpec& column,
              const boost::json::string& text) {
  if (column.Type == "INTEGER") {
    if (const auto date = platform::json::ParseIsoDateTime(text)) {
      sqlite3_bind_int64(insert, index,
                         date->ClockTicks - (date->Offset ? date->Offset->Ticks() : 0));
      return;
    }
  }
  sqlite3_bind_text(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindValue(sqlite3_stmt* insert, int index, const ColumnSpec& column,
               const boost::json::value* value) {
  if (value == nullptr || value->is_null()) {
    sqlite3_bind_null(insert, index);
  } else if (value->is_bool()) {
    sqlite3_bind_int64(insert, index, value->get_bool() ? 1 : 0);
  } else if (value->is_int64()) {
    sqlite3_bind_int64(insert, index, value->get_int64());
  } else if (value->is_uint64()) {
    sqlite3_bind_int64(insert, index, static_cast<sqlite3_int64>(value->get_uint64()));
  } else if (value->is_double()) {
    sqlite3_bind_double(insert, index, value->get_double());
  } else if (value->is_string()) {
    BindText(insert, index, column, value->get_string());
  } else {
    const std::string text = boost::json::serialize(*value);
    sqlite3_bind_text(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
}

void Step(sqlite3_stmt* insert) {
  sqlite3_step(insert);
  sqlite3_reset(insert);
}

// Parses every body and stores its rows, each value bound in column order from the parsed one.
size_t StoreByHand(sqlite3* db, const Replies& replies) {
  sqlite3_exec(db, ("DELETE FROM \"" + replies.Table + "\"").c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, replies.InsertSql.c_str(), -1, &insert, nullptr);
  size_t rows = 0;
  for (const std::string& body : replies.Bodies) {
    const boost::json::value parsed = boost::json::parse(body);
    const boost::json::array& items =
        parsed.is_array() ? parsed.get_array() : parsed.at("items").get_array();
    for (const boost::json::value& item : items) {
      const boost::json::object& object = item.get_object();
      if (replies.Grouped) {
        const boost::json::value* key = object.if_contains("key");
        for (const boost::json::value& child : object.at("children").get_array()) {
          BindValue(insert, 1, replies.Columns[0], key);
          BindValue(insert, 2, replies.Columns[1], child.get_object().if_contains("text"));
          BindValue(insert, 3, replies.Columns[2], child.get_object().if_contains("value"));
          Step(insert);
          ++rows;
        }
        continue;
      }
      for (size_t column = 0; column < replies.Columns.size(); ++column) {
        BindValue(insert, static_cast<int>(column + 1), replies.Columns[column],
                  object.if_contains(replies.Keys[column]));
      }
      Step(insert);
      ++rows;
    }
  }
  sqlite3_finalize(insert);
  return rows;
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

  void FetchBodies() {
    const std::string token = platform::async::Wait(ShellState->GetAccessTokenAsync());
    platform::net::HttpClient raw;
    const auto get = [&](const std::string& target) {
      platform::net::HttpRequest request(platform::net::HttpMethod::Get,
                                         Server->BaseUrl() + "/" + target);
      request.Headers().Add("Authorization", "Bearer " + token);
      return platform::async::Wait(raw.SendAsync(std::move(request))).Body;
    };
    // Pages until one is short, as the downloads fetch them.
    const auto pages = [&](Replies replies, const std::string& path) {
      for (int page = 1;; ++page) {
        replies.Bodies.push_back(get(path + "?page=" + std::to_string(page) +
                                     "&pageSize=" + std::to_string(PagedSyncService::PageSize)));
        const auto items = boost::json::parse(replies.Bodies.back()).at("items").get_array();
        if (items.size() < PagedSyncService::PageSize) break;
      }
      return replies;
    };
    const auto whole = [&](Replies replies, const std::string& path) {
      replies.Bodies.push_back(get(path));
      return replies;
    };
    Downloads.push_back(pages(RepliesOf<MainEntityRecord>(), "entities"));
    Downloads.push_back(whole(RepliesOf<TextMappedRecord>(), "subjects/labels"));
    Downloads.push_back(whole(RepliesOf<DataRecord43>(), "subjects"));
    Replies parameters = whole(RepliesOf<FlattenedRow>(), "parameters");
    parameters.Grouped = true;
    Downloads.push_back(std::move(parameters));
    Downloads.push_back(pages(RepliesOf<DetailRecord>(), "details"));
    Downloads.push_back(pages(RepliesOf<EventRecord>(), "events"));
    Downloads.push_back(whole(Replies{}, "rights"));
  }
};

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

void BM_FullSync(benchmark::State& state) {
  static Device device;
  sqlite3* raw = nullptr;
  sqlite3_open((device.Folder / "raw.db").c_str(), &raw);
  for (const Replies& replies : device.Downloads) {
    for (const std::string& sql : replies.CreateSql) {
      sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    }
  }
  const auto& command = device.Coordinator->FullSyncCommand();

  double byHand = 0;
  double synchronised = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    size_t rows = 0;
    for (const Replies& replies : device.Downloads) {
      if (replies.CreateSql.empty()) {
        benchmark::DoNotOptimize(boost::json::parse(replies.Bodies.front()));
      } else {
        rows += StoreByHand(raw, replies);
      }
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    byHand += Seconds(std::chrono::steady_clock::now() - begin);
    if (rows != Device::Rows) state.SkipWithError("The replies hold other rows.");

    begin = std::chrono::steady_clock::now();
    const bool finished = platform::async::Wait(command->Execute().Start());
    synchronised += Seconds(std::chrono::steady_clock::now() - begin);
    if (!finished) state.SkipWithError("The synchronisation failed.");
  }
  sqlite3_close(raw);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["by_hand_ms"] = byHand / iterations * 1000;
  state.counters["sync_ms"] = synchronised / iterations * 1000;
  state.counters["ratio"] = byHand / synchronised;
}
BENCHMARK(BM_FullSync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
