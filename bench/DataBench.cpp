// Decoding a page of server records from JSON and storing it in one transaction, through the
// mapped layers and by hand on the same bytes: the hand-written side parses the text, converts
// every member to its typed value (numbers, flags, texts, dates as UTC ticks) and inserts the rows
// with one prepared statement. The ratio of the two times (by hand / mapped) is printed as
// "ratio"; the mapped layers aim to stay above 0.85.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <boost/describe.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/json/IsoDateText.h"
#include "platform/json/JsonSerializer.h"
#include "platform/sql/Connection.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace {

using namespace platform;

struct WideRecord {
  int32_t Number{};
  int64_t Field01{};
  double Field02{};
  bool Field03{};
  std::string Field04{};
  std::optional<double> Field05{};
  std::optional<core::DateTime> Field06{};
  core::DateTime Field07{};
  int32_t Field08{};
  int64_t Field09{};
  double Field10{};
  bool Field11{};
  std::string Field12{};
  std::optional<double> Field13{};
  std::optional<core::DateTime> Field14{};
  core::DateTime Field15{};
  int32_t Field16{};
  int64_t Field17{};
  double Field18{};
  bool Field19{};
  std::string Field20{};
  std::optional<double> Field21{};
  std::optional<core::DateTime> Field22{};
  core::DateTime Field23{};
  int32_t Field24{};
  int64_t Field25{};
  double Field26{};
  bool Field27{};
  std::string Field28{};
  std::optional<double> Field29{};
  std::optional<core::DateTime> Field30{};
  core::DateTime Field31{};
  int32_t Field32{};
  int64_t Field33{};
  double Field34{};
  bool Field35{};
  std::string Field36{};
  std::optional<double> Field37{};
  std::optional<core::DateTime> Field38{};
  core::DateTime Field39{};
  bool operator==(const WideRecord&) const = default;
};
BOOST_DESCRIBE_STRUCT(WideRecord, (),
                      (Number, Field01, Field02, Field03, Field04, Field05, Field06, Field07,
                       Field08, Field09, Field10, Field11, Field12, Field13, Field14, Field15,
                       Field16, Field17, Field18, Field19, Field20, Field21, Field22, Field23,
                       Field24, Field25, Field26, Field27, Field28, Field29, Field30, Field31,
                       Field32, Field33, Field34, Field35, Field36, Field37, Field38, Field39))
inline json::RecordOptions RecordOptionsOf(std::type_identity<WideRecord>) {
  return {.Members = {{"Number", {.PrimaryKey = true}}}};
}

struct WidePage {
  std::vector<WideRecord> Items;
  int32_t TotalCount = 0;
  int32_t PageNumber = 0;
  int32_t PageSize = 0;
};
BOOST_DESCRIBE_STRUCT(WidePage, (), (Items, TotalCount, PageNumber, PageSize))

constexpr int kPageSize = 5000;

std::string PageText() {
  const core::DateTime start(2024, 1, 1, 0, 0, 0, 0, core::DateTimeKind::Utc);
  WidePage page{{}, kPageSize, 1, kPageSize};
  page.Items.resize(kPageSize);
  for (int i = 0; i < kPageSize; ++i) {
    WideRecord& row = page.Items[static_cast<std::size_t>(i)];
    row.Number = static_cast<int32_t>(i * 7 + 0);
    row.Field01 = (int64_t{1} << 40) + i * 2;
    row.Field02 = i * 0.37 + 2;
    row.Field03 = (i + 3) % 3 == 0;
    row.Field04 = "text 4 of row " + std::to_string(i);
    if (i % 2 == 0) row.Field05 = i / 3.0;
    if (i % 3 != 0) row.Field06 = start.AddMinutes(i + 6);
    row.Field07 = start.AddSeconds(i * 13 + 7);
    row.Field08 = static_cast<int32_t>(i * 7 + 8);
    row.Field09 = (int64_t{1} << 40) + i * 10;
    row.Field10 = i * 0.37 + 10;
    row.Field11 = (i + 11) % 3 == 0;
    row.Field12 = "text 12 of row " + std::to_string(i);
    if (i % 2 == 0) row.Field13 = i / 3.0;
    if (i % 3 != 0) row.Field14 = start.AddMinutes(i + 14);
    row.Field15 = start.AddSeconds(i * 13 + 15);
    row.Field16 = static_cast<int32_t>(i * 7 + 16);
    row.Field17 = (int64_t{1} << 40) + i * 18;
    row.Field18 = i * 0.37 + 18;
    row.Field19 = (i + 19) % 3 == 0;
    row.Field20 = "text 20 of row " + std::to_string(i);
    if (i % 2 == 0) row.Field21 = i / 3.0;
    if (i % 3 != 0) row.Field22 = start.AddMinutes(i + 22);
    row.Field23 = start.AddSeconds(i * 13 + 23);
    row.Field24 = static_cast<int32_t>(i * 7 + 24);
    row.Field25 = (int64_t{1} << 40) + i * 26;
    row.Field26 = i * 0.37 + 26;
    row.Field27 = (i + 27) % 3 == 0;
    row.Field28 = "text 28 of row " + std::to_string(i);
    if (i % 2 == 0) row.Field29 = i / 3.0;
    if (i % 3 != 0) row.Field30 = start.AddMinutes(i + 30);
    row.Field31 = start.AddSeconds(i * 13 + 31);
    row.Field32 = static_cast<int32_t>(i * 7 + 32);
    row.Field33 = (int64_t{1} << 40) + i * 34;
    row.Field34 = i * 0.37 + 34;
    row.Field35 = (i + 35) % 3 == 0;
    row.Field36 = "text 36 of row " + std::to_string(i);
    if (i % 2 == 0) row.Field37 = i / 3.0;
    if (i % 3 != 0) row.Field38 = start.AddMinutes(i + 38);
    row.Field39 = start.AddSeconds(i * 13 + 39);
  }
  return json::JsonSerializer().Serialize(page);
}

// The members of one item, converted by hand.
int64_t Whole(const boost::json::object& item, std::string_view key) {
  return item.at(key).to_number<int64_t>();
}
double Real(const boost::json::object& item, std::string_view key) {
  return item.at(key).to_number<double>();
}
std::optional<double> MaybeReal(const boost::json::object& item, std::string_view key) {
  const boost::json::value* value = item.if_contains(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  return value->to_number<double>();
}
bool Flag(const boost::json::object& item, std::string_view key) { return item.at(key).as_bool(); }
std::string Text(const boost::json::object& item, std::string_view key) {
  return std::string(item.at(key).as_string());
}
std::optional<core::DateTime> MaybeDate(const boost::json::object& item, std::string_view key) {
  const boost::json::value* value = item.if_contains(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  const auto parsed = json::ParseIsoDateTime(value->as_string());
  if (!parsed || !parsed->Offset) throw std::runtime_error("not a date with offset");
  return core::DateTime(parsed->ClockTicks - parsed->Offset->Ticks(), core::DateTimeKind::Utc);
}
core::DateTime Date(const boost::json::object& item, std::string_view key) {
  return MaybeDate(item, key).value();
}

std::vector<WideRecord> DecodeByHand(const std::string& text) {
  const boost::json::value page = boost::json::parse(text);
  const boost::json::array& items = page.at("items").as_array();
  std::vector<WideRecord> rows;
  rows.reserve(items.size());
  for (const boost::json::value& value : items) {
    const boost::json::object& item = value.as_object();
    WideRecord& row = rows.emplace_back();
    row.Number = static_cast<int32_t>(Whole(item, "number"));
    row.Field01 = Whole(item, "field01");
    row.Field02 = Real(item, "field02");
    row.Field03 = Flag(item, "field03");
    row.Field04 = Text(item, "field04");
    row.Field05 = MaybeReal(item, "field05");
    row.Field06 = MaybeDate(item, "field06");
    row.Field07 = Date(item, "field07");
    row.Field08 = static_cast<int32_t>(Whole(item, "field08"));
    row.Field09 = Whole(item, "field09");
    row.Field10 = Real(item, "field10");
    row.Field11 = Flag(item, "field11");
    row.Field12 = Text(item, "field12");
    row.Field13 = MaybeReal(item, "field13");
    row.Field14 = MaybeDate(item, "field14");
    row.Field15 = Date(item, "field15");
    row.Field16 = static_cast<int32_t>(Whole(item, "field16"));
    row.Field17 = Whole(item, "field17");
    row.Field18 = Real(item, "field18");
    row.Field19 = Flag(item, "field19");
    row.Field20 = Text(item, "field20");
    row.Field21 = MaybeReal(item, "field21");
    row.Field22 = MaybeDate(item, "field22");
    row.Field23 = Date(item, "field23");
    row.Field24 = static_cast<int32_t>(Whole(item, "field24"));
    row.Field25 = Whole(item, "field25");
    row.Field26 = Real(item, "field26");
    row.Field27 = Flag(item, "field27");
    row.Field28 = Text(item, "field28");
    row.Field29 = MaybeReal(item, "field29");
    row.Field30 = MaybeDate(item, "field30");
    row.Field31 = Date(item, "field31");
    row.Field32 = static_cast<int32_t>(Whole(item, "field32"));
    row.Field33 = Whole(item, "field33");
    row.Field34 = Real(item, "field34");
    row.Field35 = Flag(item, "field35");
    row.Field36 = Text(item, "field36");
    row.Field37 = MaybeReal(item, "field37");
    row.Field38 = MaybeDate(item, "field38");
    row.Field39 = Date(item, "field39");
  }
  return rows;
}

void InsertByHand(sqlite3* db, const std::string& sql, const std::vector<WideRecord>& rows) {
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
  for (const WideRecord& row : rows) {
    sqlite3_bind_int64(insert, 1, row.Number);
    sqlite3_bind_int64(insert, 2, row.Field01);
    sqlite3_bind_double(insert, 3, row.Field02);
    sqlite3_bind_int64(insert, 4, row.Field03 ? 1 : 0);
    sqlite3_bind_text(insert, 5, row.Field04.data(), static_cast<int>(row.Field04.size()),
                      SQLITE_TRANSIENT);
    if (row.Field05) {
      sqlite3_bind_double(insert, 6, *row.Field05);
    } else {
      sqlite3_bind_null(insert, 6);
    }
    if (row.Field06) {
      sqlite3_bind_int64(insert, 7, row.Field06->Ticks());
    } else {
      sqlite3_bind_null(insert, 7);
    }
    sqlite3_bind_int64(insert, 8, row.Field07.Ticks());
    sqlite3_bind_int64(insert, 9, row.Field08);
    sqlite3_bind_int64(insert, 10, row.Field09);
    sqlite3_bind_double(insert, 11, row.Field10);
    sqlite3_bind_int64(insert, 12, row.Field11 ? 1 : 0);
    sqlite3_bind_text(insert, 13, row.Field12.data(), static_cast<int>(row.Field12.size()),
                      SQLITE_TRANSIENT);
    if (row.Field13) {
      sqlite3_bind_double(insert, 14, *row.Field13);
    } else {
      sqlite3_bind_null(insert, 14);
    }
    if (row.Field14) {
      sqlite3_bind_int64(insert, 15, row.Field14->Ticks());
    } else {
      sqlite3_bind_null(insert, 15);
    }
    sqlite3_bind_int64(insert, 16, row.Field15.Ticks());
    sqlite3_bind_int64(insert, 17, row.Field16);
    sqlite3_bind_int64(insert, 18, row.Field17);
    sqlite3_bind_double(insert, 19, row.Field18);
    sqlite3_bind_int64(insert, 20, row.Field19 ? 1 : 0);
    sqlite3_bind_text(insert, 21, row.Field20.data(), static_cast<int>(row.Field20.size()),
                      SQLITE_TRANSIENT);
    if (row.Field21) {
      sqlite3_bind_double(insert, 22, *row.Field21);
    } else {
      sqlite3_bind_null(insert, 22);
    }
    if (row.Field22) {
      sqlite3_bind_int64(insert, 23, row.Field22->Ticks());
    } else {
      sqlite3_bind_null(insert, 23);
    }
    sqlite3_bind_int64(insert, 24, row.Field23.Ticks());
    sqlite3_bind_int64(insert, 25, row.Field24);
    sqlite3_bind_int64(insert, 26, row.Field25);
    sqlite3_bind_double(insert, 27, row.Field26);
    sqlite3_bind_int64(insert, 28, row.Field27 ? 1 : 0);
    sqlite3_bind_text(insert, 29, row.Field28.data(), static_cast<int>(row.Field28.size()),
                      SQLITE_TRANSIENT);
    if (row.Field29) {
      sqlite3_bind_double(insert, 30, *row.Field29);
    } else {
      sqlite3_bind_null(insert, 30);
    }
    if (row.Field30) {
      sqlite3_bind_int64(insert, 31, row.Field30->Ticks());
    } else {
      sqlite3_bind_null(insert, 31);
    }
    sqlite3_bind_int64(insert, 32, row.Field31.Ticks());
    sqlite3_bind_int64(insert, 33, row.Field32);
    sqlite3_bind_int64(insert, 34, row.Field33);
    sqlite3_bind_double(insert, 35, row.Field34);
    sqlite3_bind_int64(insert, 36, row.Field35 ? 1 : 0);
    sqlite3_bind_text(insert, 37, row.Field36.data(), static_cast<int>(row.Field36.size()),
                      SQLITE_TRANSIENT);
    if (row.Field37) {
      sqlite3_bind_double(insert, 38, *row.Field37);
    } else {
      sqlite3_bind_null(insert, 38);
    }
    if (row.Field38) {
      sqlite3_bind_int64(insert, 39, row.Field38->Ticks());
    } else {
      sqlite3_bind_null(insert, 39);
    }
    sqlite3_bind_int64(insert, 40, row.Field39.Ticks());
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

void BM_DecodeAndStorePage(benchmark::State& state) {
  const std::string text = PageText();
  // A folder of this process alone, so runs in parallel never share a file.
  const platform::ios::tests::TempFolder temp;
  const auto& folder = temp.Path();
  sql::Connection mapped((folder / "mapped.db").string());
  mapped.CreateTable<WideRecord>();
  sqlite3* raw = nullptr;
  sqlite3_open((folder / "raw.db").string().c_str(), &raw);
  sqlite3_exec(raw, sql::TableMapping<WideRecord>::Get().Schema().CreateSql().c_str(), nullptr,
               nullptr, nullptr);
  const std::string insertSql = sql::TableMapping<WideRecord>::Get().Schema().InsertSql();
  const json::JsonSerializer serializer;
  // Both sides decode the same rows.
  if (DecodeByHand(text) != serializer.Deserialize<WidePage>(text).Items) {
    state.SkipWithError("The hand-written decode reads other values.");
    return;
  }

  double byHand = 0;
  double throughLayers = 0;
  for (auto _ : state) {
    mapped.DeleteAll<WideRecord>();
    sqlite3_exec(raw, "DELETE FROM \"WideRecord\"", nullptr, nullptr, nullptr);

    auto begin = std::chrono::steady_clock::now();
    InsertByHand(raw, insertSql, DecodeByHand(text));
    byHand += Seconds(std::chrono::steady_clock::now() - begin);

    begin = std::chrono::steady_clock::now();
    const auto page = serializer.Deserialize<WidePage>(text);
    mapped.InsertAll(page.Items);
    throughLayers += Seconds(std::chrono::steady_clock::now() - begin);
  }
  sqlite3_close(raw);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["by_hand_ms"] = byHand / iterations * 1000;
  state.counters["mapped_ms"] = throughLayers / iterations * 1000;
  state.counters["ratio"] = byHand / throughLayers;
}
BENCHMARK(BM_DecodeAndStorePage)->Unit(benchmark::kMillisecond);

}  // namespace
