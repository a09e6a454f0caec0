// Decoding a page of server records from JSON and storing it in one transaction, through the
// mapped layers and by hand on the same bytes. The hand-written side is the strong form a good
// engineer would write for this one record: an event-driven parse that puts every value straight
// into its typed member (no document tree, no lookup by key, no copy but the texts' own), room
// for the page's rows reserved at once, then one statement, prepared once for every page, with
// static binds on a connection without SQLite's mutex, in one transaction. Every side frees its
// rows outside the timing. "ratio" is by hand / mapped and aims to stay at 0.9 or above.
// "floor_ratio" sets the mapped layers against the machine's floor for the same rows: simdjson's
// one-pass on-demand parser built for this machine's kernel, each member found in its order and
// read as its column's kind, each date read by its fixed shape, into rows made once, then the same
// raw inserts. The floor runs only where the machine has its instruction set; elsewhere the label
// says it was skipped.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <boost/describe.hpp>

#include <array>
#include <boost/json/basic_parser_impl.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/RawSqlite.h"
#include "bench/RowEvents.h"
#include "bench/floor/FloorKernel.h"
#include "bench/floor/PageFloor.h"
#include "platform/core/DateTime.h"
#include "platform/json/IsoDateText.h"
#include "platform/json/JsonSerializer.h"
#include "platform/sql/Connection.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace {

using namespace platform;

// The members repeat eight kinds in a fixed order, five times over: 32-bit whole, 64-bit whole,
// real, flag, text, optional real, optional date, date. The code below finds a member's kind from
// its position alone, so moving or inserting a member means changing the pointer tables, the keys
// and the bind positions too. The defaulted equality serves the check that the hand-written decode
// reads the same rows.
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
// The order listed here has to match the declaration, as the member tables and the bind positions
// count on it.
BOOST_DESCRIBE_STRUCT(WideRecord, (),
                      (Number, Field01, Field02, Field03, Field04, Field05, Field06, Field07,
                       Field08, Field09, Field10, Field11, Field12, Field13, Field14, Field15,
                       Field16, Field17, Field18, Field19, Field20, Field21, Field22, Field23,
                       Field24, Field25, Field26, Field27, Field28, Field29, Field30, Field31,
                       Field32, Field33, Field34, Field35, Field36, Field37, Field38, Field39))
inline json::RecordOptions RecordOptionsOf(std::type_identity<WideRecord>) {
  // Number is the key, and PageText gives each row a different multiple of 7, so the inserts of
  // one page do not collide.
  return {.Members = {{"Number", {.PrimaryKey = true}}}};
}

// The envelope around the rows. The hand-written decode keeps Items and ignores the three counts.
struct WidePage {
  std::vector<WideRecord> Items;
  int32_t TotalCount = 0;
  int32_t PageNumber = 0;
  int32_t PageSize = 0;
};
BOOST_DESCRIBE_STRUCT(WidePage, (), (Items, TotalCount, PageNumber, PageSize))

constexpr int kPageSize = 5000;

// Builds the page as typed rows and lets the project's serializer write it, so each side decodes
// the same bytes. The values depend on the row index alone, which keeps the text equal from run to
// run.
std::string PageText() {
  const core::DateTime start(2024, 1, 1, 0, 0, 0, 0, core::DateTimeKind::Utc);
  WidePage page{{}, kPageSize, 1, kPageSize};
  page.Items.resize(kPageSize);
  for (int i = 0; i < kPageSize; ++i) {
    WideRecord& row = page.Items[static_cast<std::size_t>(i)];
    row.Number = static_cast<int32_t>(i * 7 + 0);
    // Starting at 2 to the power of 40 puts these values beyond 32 bits, so a decoder that
    // narrowed them would fail the comparison.
    row.Field01 = (int64_t{1} << 40) + i * 2;
    row.Field02 = i * 0.37 + 2;
    row.Field03 = (i + 3) % 3 == 0;
    row.Field04 = "text 4 of row " + std::to_string(i);
    // Even rows hold a value and odd rows hold none. Row 0 holds a present 0, which must stay
    // distinct from the missing value in row 1.
    if (i % 2 == 0) row.Field05 = i / 3.0;
    // Each third row, starting at row 0, has no date. Row 4 gets ten minutes past the start, as 4
    // + 6 = 10.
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

// Columns of the wide record by kind: member k of the description has kind k % 8 and is the
// (k / 8)-th of its kind.
constexpr std::array<int32_t WideRecord::*, 5> kWholes32{&WideRecord::Number, &WideRecord::Field08,
                                                         &WideRecord::Field16, &WideRecord::Field24,
                                                         &WideRecord::Field32};
// Slot s holds the member at position 8 * s + 1. Field17, for example, is at position 17, so 17 %
// 8 = 1 picks this table and 17 / 8 = 2 picks its slot.
constexpr std::array<int64_t WideRecord::*, 5> kWholes64{&WideRecord::Field01, &WideRecord::Field09,
                                                         &WideRecord::Field17, &WideRecord::Field25,
                                                         &WideRecord::Field33};
constexpr std::array<double WideRecord::*, 5> kReals{&WideRecord::Field02, &WideRecord::Field10,
                                                     &WideRecord::Field18, &WideRecord::Field26,
                                                     &WideRecord::Field34};
constexpr std::array<bool WideRecord::*, 5> kFlags{&WideRecord::Field03, &WideRecord::Field11,
                                                   &WideRecord::Field19, &WideRecord::Field27,
                                                   &WideRecord::Field35};
constexpr std::array<std::string WideRecord::*, 5> kTexts{
    &WideRecord::Field04, &WideRecord::Field12, &WideRecord::Field20, &WideRecord::Field28,
    &WideRecord::Field36};
constexpr std::array<std::optional<double> WideRecord::*, 5> kMaybeReals{
    &WideRecord::Field05, &WideRecord::Field13, &WideRecord::Field21, &WideRecord::Field29,
    &WideRecord::Field37};
constexpr std::array<std::optional<core::DateTime> WideRecord::*, 5> kMaybeDates{
    &WideRecord::Field06, &WideRecord::Field14, &WideRecord::Field22, &WideRecord::Field30,
    &WideRecord::Field38};
constexpr std::array<core::DateTime WideRecord::*, 5> kDates{
    &WideRecord::Field07, &WideRecord::Field15, &WideRecord::Field23, &WideRecord::Field31,
    &WideRecord::Field39};
constexpr int kMembers = 40;

// Builds the keys once, on first use, and shares them afterwards. They have to match the names the
// serializer writes: a key that is not found gives -1 in MemberIndex, and its value is then
// skipped.
const std::array<std::string, kMembers>& MemberKeys() {
  static const std::array<std::string, kMembers> keys = [] {
    std::array<std::string, kMembers> names;
    names[0] = "number";
    // Numbers below 10 get a leading zero, so k = 7 gives "field07" and k = 12 gives "field12".
    for (int k = 1; k < kMembers; ++k) names[k] = (k < 10 ? "field0" : "field") + std::to_string(k);
    return names;
  }();
  return keys;
}

// The writer keeps the declared order, so the member after the last one is tried first.
int MemberIndex(std::string_view key, int last) {
  const auto& keys = MemberKeys();
  // With last = 4, key 5 is compared first and a page in declared order needs one comparison per
  // member. The bound stops the guess after the last member, 39. Any other order still works
  // through the search below, at the cost of more comparisons.
  if (last + 1 < kMembers && keys[last + 1] == key) return last + 1;
  for (int k = 0; k < kMembers; ++k) {
    if (keys[k] == key) return k;
  }
  return -1;
}

// Turns a clock time with an offset into UTC by subtracting the offset: 12:00 at +02:00 becomes
// 10:00. A text without an offset is refused, since its UTC time would be ambiguous.
core::DateTime UtcDate(std::string_view text) {
  const auto parsed = json::ParseIsoDateTime(text);
  if (!parsed || !parsed->Offset) throw std::runtime_error("not a date with offset");
  return core::DateTime(parsed->ClockTicks - parsed->Offset->Ticks(), core::DateTimeKind::Utc);
}

// Puts one value into member k of the row.
struct RowWriter {
  // Points to the row being filled without owning it. It must be set before any of the methods
  // below is called.
  WideRecord* Row = nullptr;

  // Takes a JSON number written without a fraction. Kinds 0 and 1 are whole columns; other kinds
  // go on to Real, because a real value such as 2 may be written as a plain integer.
  void Whole(int k, int64_t value) const {
    const auto slot = static_cast<std::size_t>(k / 8);
    switch (k % 8) {
      case 0:
        // Without this check, a value beyond 32 bits would be cut down by the cast and stored as a
        // different number.
        if (!std::in_range<int32_t>(value)) throw std::runtime_error("overflow");
        Row->*kWholes32[slot] = static_cast<int32_t>(value);
        return;
      case 1:
        Row->*kWholes64[slot] = value;
        return;
      default:
        Real(k, static_cast<double>(value));
    }
  }
  // Accepts the plain and the optional real column. This is also where a whole number that belongs
  // to a flag, text or date column ends up being refused.
  void Real(int k, double value) const {
    const auto slot = static_cast<std::size_t>(k / 8);
    switch (k % 8) {
      case 2:
        Row->*kReals[slot] = value;
        return;
      case 5:
        Row->*kMaybeReals[slot] = value;
        return;
      default:
        throw std::runtime_error("a number where none belongs");
    }
  }
  void Flag(int k, bool value) const {
    if (k % 8 != 3) throw std::runtime_error("a flag where none belongs");
    Row->*kFlags[static_cast<std::size_t>(k / 8)] = value;
  }
  // JSON has no date type, so dates arrive as strings too. The member's position decides whether
  // the text is stored as it is or parsed as a date.
  void Text(int k, std::string_view value) const {
    const auto slot = static_cast<std::size_t>(k / 8);
    switch (k % 8) {
      case 4:
        (Row->*kTexts[slot]).assign(value);
        return;
      case 6:
        Row->*kMaybeDates[slot] = UtcDate(value);
        return;
      case 7:
        Row->*kDates[slot] = UtcDate(value);
        return;
      default:
        throw std::runtime_error("a text where none belongs");
    }
  }
  // Only the two optional kinds can be null. For the others an exception is thrown, so that a
  // missing value does not pass for a zero or an empty text.
  void Null(int k) const {
    const auto slot = static_cast<std::size_t>(k / 8);
    switch (k % 8) {
      case 5:
        (Row->*kMaybeReals[slot]).reset();
        return;
      case 6:
        (Row->*kMaybeDates[slot]).reset();
        return;
      default:
        throw std::runtime_error("null where a value belongs");
    }
  }
};

// The parser's events for a page: the items' members go straight into the rows; the envelope's
// own members are skipped.
class PageEvents : public RowEvents<PageEvents> {
 public:
  // The caller owns the rows and must keep them alive while the parser runs, as only a reference
  // is held.
  explicit PageEvents(std::vector<WideRecord>& rows) : rows_(rows) {}

  bool on_object_begin(boost::system::error_code&) {
    // Depth counts open objects and arrays: the page is 1, its items array 2 and a row 3. Reaching
    // 3 inside the items therefore starts a new row.
    if (++depth_ == 3 && inItems_) {
      // Growing the vector may move the earlier rows, but the writer is pointed at the new row
      // each time and does not go back to an older one.
      writer_.Row = &rows_.emplace_back();
      // With -1 as the last member, MemberIndex tries position 0 first, which is the row's first
      // key.
      member_ = -1;
    }
    return true;
  }
  bool on_object_end(std::size_t, boost::system::error_code&) {
    --depth_;
    return true;
  }
  bool on_array_begin(boost::system::error_code&) {
    // An array directly under the page holds rows only if the key before it was "items". Other
    // arrays at this depth leave the flag false, so their contents are ignored.
    if (++depth_ == 2) inItems_ = member_ == kItems;
    return true;
  }
  bool on_array_end(std::size_t, boost::system::error_code&) {
    // The depth is compared before it is lowered, so 2 means that the array directly under the
    // page is the one closing.
    if (depth_-- == 2) inItems_ = false;
    return true;
  }
  // The same field remembers a key of the page or a key of a row, depending on the depth. An
  // unknown key gives -1 in both cases, which makes InItem skip the value that follows.
  void Key(std::string_view key) {
    if (depth_ == 1) {
      member_ = key == "items" ? kItems : -1;
    } else {
      member_ = MemberIndex(key, member_);
    }
  }
  void String(std::string_view text) {
    if (InItem()) writer_.Text(member_, text);
  }
  bool on_int64(int64_t value, boost::json::string_view, boost::system::error_code&) {
    if (InItem()) writer_.Whole(member_, value);
    return true;
  }
  // The parser reports a whole number here when it is too large for a signed 64-bit value. No
  // column takes such a number, so inside a row it ends the decode.
  bool on_uint64(uint64_t, boost::json::string_view, boost::system::error_code&) {
    if (InItem()) throw std::runtime_error("overflow");
    return true;
  }
  // The value is taken from the number's text through RealOf, and the double the parser passes
  // along is left unused.
  bool on_double(double, boost::json::string_view text, boost::system::error_code&) {
    if (InItem()) writer_.Real(member_, RealOf(text));
    return true;
  }
  bool on_bool(bool value, boost::system::error_code&) {
    if (InItem()) writer_.Flag(member_, value);
    return true;
  }
  bool on_null(boost::system::error_code&) {
    if (InItem()) writer_.Null(member_);
    return true;
  }

 private:
  // Negative, so that it can't be mistaken for a row member, and different from -1, which stands
  // for an unknown key.
  static constexpr int kItems = -2;
  // All three conditions must hold before a value is written: the depth of a row's own members, an
  // array known to be the items, and a key that was recognised.
  bool InItem() const { return depth_ == 3 && inItems_ && member_ >= 0; }

  std::vector<WideRecord>& rows_;
  RowWriter writer_;
  int depth_ = 0;
  int member_ = -1;
  bool inItems_ = false;
};

std::vector<WideRecord> DecodeByHand(const std::string& text) {
  std::vector<WideRecord> rows;
  // Room for the full page means the rows are not moved while they are filled. A longer page would
  // still decode, with the vector growing as needed.
  rows.reserve(kPageSize);
  ParseRows<PageEvents>(text, rows);
  return rows;
}

// Equal but for a double's last place, which two correct parsers may round apart.
bool Near(double a, double b) { return a == b || std::abs(a - b) <= std::abs(a) * 4e-16; }
// Two missing values are equal, and a missing one never equals a present one. Once both sides are
// known to agree on presence, testing a alone is enough before reading both.
bool Near(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || Near(*a, *b));
}

// Reduces a date to its tick count, the form in which the floor's rows hold dates and in which the
// database stores them.
std::optional<int64_t> TicksOf(const std::optional<core::DateTime>& date) {
  if (!date) return std::nullopt;
  return date->Ticks();
}

template <class T>
std::optional<T> MaybeOf(bool has, T value) {
  // The value counts only when the flag is set. Otherwise it is dropped, whatever it holds.
  return has ? std::optional<T>(value) : std::nullopt;
}

// Compares the typed rows with the floor's rows, group by group. Reals may differ in their last
// place, while everything else must match exactly. The sizes are compared first, so the loop can
// index both sides.
bool SameRows(const std::vector<WideRecord>& records, std::span<const FloorRow> rows) {
  if (records.size() != rows.size()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const WideRecord& record = records[i];
    for (std::size_t slot = 0; slot < 5; ++slot) {
      const FloorColumns& row = rows[i].Groups[slot];
      if (record.*kWholes32[slot] != row.Whole32 || record.*kWholes64[slot] != row.Whole64 ||
          !Near(record.*kReals[slot], row.Real) || record.*kFlags[slot] != row.Flag ||
          record.*kTexts[slot] != row.Text ||
          !Near(record.*kMaybeReals[slot], MaybeOf(row.HasMaybeReal, row.MaybeReal)) ||
          TicksOf(record.*kMaybeDates[slot]) != MaybeOf(row.HasMaybeDate, row.MaybeDate) ||
          (record.*kDates[slot]).Ticks() != row.Date) {
        return false;
      }
    }
  }
  return true;
}

void BindMaybeReal(sqlite3_stmt* insert, int index, const std::optional<double>& value) {
  if (value) {
    sqlite3_bind_double(insert, index, *value);
  } else {
    // A null has to be bound explicitly, because sqlite3_reset keeps earlier bindings. If this
    // were left out, odd row 1 would be stored with the real value of row 0.
    sqlite3_bind_null(insert, index);
  }
}

// Used for optional dates, which are stored as ticks. As with the reals, a missing value must
// overwrite the binding of the previous row.
void BindMaybeWhole(sqlite3_stmt* insert, int index, const std::optional<int64_t>& value) {
  if (value) {
    sqlite3_bind_int64(insert, index, *value);
  } else {
    sqlite3_bind_null(insert, index);
  }
}

void BindText(sqlite3_stmt* insert, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite read the characters in place without a copy, so they must stay
  // unchanged until the statement has been stepped. The length is passed along, so the text needs
  // no terminating zero.
  sqlite3_bind_text(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindRecord(sqlite3_stmt* insert, const WideRecord& row) {
  for (std::size_t slot = 0; slot < 5; ++slot) {
    // SQLite numbers parameters from 1. Slot 0 fills 1 to 8 and slot 4 fills 33 to 40, so the
    // member at position k goes to parameter k + 1. This relies on the insert statement naming the
    // columns in declared order.
    const int at = static_cast<int>(slot) * 8 + 1;
    sqlite3_bind_int64(insert, at, row.*kWholes32[slot]);
    sqlite3_bind_int64(insert, at + 1, row.*kWholes64[slot]);
    sqlite3_bind_double(insert, at + 2, row.*kReals[slot]);
    sqlite3_bind_int64(insert, at + 3, row.*kFlags[slot] ? 1 : 0);
    BindText(insert, at + 4, row.*kTexts[slot]);
    BindMaybeReal(insert, at + 5, row.*kMaybeReals[slot]);
    BindMaybeWhole(insert, at + 6, TicksOf(row.*kMaybeDates[slot]));
    sqlite3_bind_int64(insert, at + 7, (row.*kDates[slot]).Ticks());
  }
}

// Uses the same parameter positions as BindRecord, so both can fill the same insert statement. The
// floor's rows are already grouped by slot and need no member pointers.
void BindFloorRow(sqlite3_stmt* insert, const FloorRow& row) {
  for (std::size_t slot = 0; slot < 5; ++slot) {
    const FloorColumns& columns = row.Groups[slot];
    const int at = static_cast<int>(slot) * 8 + 1;
    sqlite3_bind_int64(insert, at, columns.Whole32);
    sqlite3_bind_int64(insert, at + 1, columns.Whole64);
    sqlite3_bind_double(insert, at + 2, columns.Real);
    sqlite3_bind_int64(insert, at + 3, columns.Flag ? 1 : 0);
    BindText(insert, at + 4, columns.Text);
    BindMaybeReal(insert, at + 5, MaybeOf(columns.HasMaybeReal, columns.MaybeReal));
    BindMaybeWhole(insert, at + 6, MaybeOf(columns.HasMaybeDate, columns.MaybeDate));
    sqlite3_bind_int64(insert, at + 7, columns.Date);
  }
}

// The rows outlive every step, so their texts are bound where they are.
template <class Row, void (*Bind)(sqlite3_stmt*, const Row&)>
void InsertRows(sqlite3* db, sqlite3_stmt* insert, std::span<const Row> rows) {
  // One transaction around the page spares a commit for each row, which would otherwise dominate
  // the time.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const Row& row : rows) {
    Bind(insert, row);
    sqlite3_step(insert);
    // The statement must be reset before the next row is bound, as SQLite refuses new bindings on
    // a statement that is still in the middle of a step.
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

RawDatabase OpenRaw(const std::filesystem::path& path, const std::string& createSql) {
  RawDatabase db = OpenRawDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // The caller passes the CREATE statement of the mapped table, so the hand-written side and the
  // floor insert into the same columns as the mapped one.
  sqlite3_exec(db.get(), createSql.c_str(), nullptr, nullptr, nullptr);
  return db;
}

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

void BM_DecodeAndStorePage(benchmark::State& state) {
  std::string text = PageText();
  // Leaves spare capacity behind the text for the floor's parser, which may read a little past the
  // end. The text must not be changed or replaced after this, or the room could be lost.
  text.reserve(text.size() + FloorPadding);
  // A folder of this process alone, so runs in parallel never share a file.
  const platform::ios::tests::TempFolder temp;
  const auto& folder = temp.Path();
  // Locals are destroyed in reverse order, so the connections declared after the folder are closed
  // before the folder object goes.
  sql::Connection mapped((folder / "mapped.db").string());
  mapped.CreateTable<WideRecord>();
  const auto& schema = sql::TableMapping<WideRecord>::Get().Schema();
  const RawDatabase raw = OpenRaw(folder / "raw.db", schema.CreateSql());
  const RawDatabase floor = OpenRaw(folder / "floor.db", schema.CreateSql());
  const std::string insertSql = schema.InsertSql();
  const json::JsonSerializer serializer;
  // Stays empty on a machine that can't run the floor. The later steps test it to decide whether
  // the floor takes part.
  std::optional<PageFloor> floorReader;
  if (MachineRunsFloors()) {
    floorReader.emplace();
  } else {
    state.SetLabel(FloorSkipped);
  }
  // Allocated once and overwritten in each iteration, so the floor's time contains no allocation
  // of the row array.
  std::vector<FloorRow> floorRows(kPageSize);
  // Every side decodes the same rows.
  const auto expected = serializer.Deserialize<WidePage>(text).Items;
  // The mapped decode serves as the reference. Comparing before the loop makes sure that no time
  // is reported for a side that reads different values.
  if (DecodeByHand(text) != expected) {
    state.SkipWithError("The hand-written decode reads other values.");
    return;
  }
  // Read returns how many rows it filled, and only that many are compared, since the array has
  // room for a whole page regardless.
  if (floorReader &&
      !SameRows(expected, std::span(floorRows).first(floorReader->Read(text, floorRows)))) {
    state.SkipWithError("The floor's decode reads other values.");
    return;
  }

  // Prepared once for all iterations, and declared after the databases so that the statements are
  // released before their connections close.
  const RawStatement rawInsert = PrepareRaw(raw.get(), insertSql);
  const RawStatement floorInsert = PrepareRaw(floor.get(), insertSql);
  double byHand = 0;
  double throughLayers = 0;
  double atFloor = 0;
  for (auto _ : state) {
    // The tables are emptied before the clock starts. Each iteration stores the same keys, so rows
    // left from the previous one would collide with them.
    mapped.DeleteAll<WideRecord>();
    sqlite3_exec(raw.get(), "DELETE FROM \"WideRecord\"", nullptr, nullptr, nullptr);
    sqlite3_exec(floor.get(), "DELETE FROM \"WideRecord\"", nullptr, nullptr, nullptr);

    auto begin = std::chrono::steady_clock::now();
    // The rows live until the end of the iteration, past the clock reading below, so freeing them
    // is not counted.
    const std::vector<WideRecord> rows = DecodeByHand(text);
    InsertRows<WideRecord, BindRecord>(raw.get(), rawInsert.get(), rows);
    byHand += Seconds(std::chrono::steady_clock::now() - begin);

    begin = std::chrono::steady_clock::now();
    const auto page = serializer.Deserialize<WidePage>(text);
    mapped.InsertAll(page.Items);
    throughLayers += Seconds(std::chrono::steady_clock::now() - begin);

    // Without the floor the iteration ends here, and atFloor stays 0 and is not reported.
    if (!floorReader) continue;
    begin = std::chrono::steady_clock::now();
    const std::size_t count = floorReader->Read(text, floorRows);
    // Only the rows filled by this Read are inserted, not the whole array.
    InsertRows<FloorRow, BindFloorRow>(floor.get(), floorInsert.get(),
                                       std::span(floorRows).first(count));
    atFloor += Seconds(std::chrono::steady_clock::now() - begin);
  }
  const double iterations = static_cast<double>(state.iterations());
  // The times are summed in seconds, so they are divided by the iterations and multiplied by 1000.
  // The benchmark's own time covers all sides and the deletes together, so the comparison is in
  // these counters.
  state.counters["by_hand_ms"] = byHand / iterations * 1000;
  state.counters["mapped_ms"] = throughLayers / iterations * 1000;
  // Above 1 means the mapped layers were faster. For example, 90 ms by hand against 100 ms mapped
  // gives 0.9.
  state.counters["ratio"] = byHand / throughLayers;
  // The floor's counters are left out when it did not run, so that a zero is not taken for a
  // measured time.
  if (floorReader) {
    state.counters["floor_ms"] = atFloor / iterations * 1000;
    state.counters["floor_ratio"] = atFloor / throughLayers;
  }
}
BENCHMARK(BM_DecodeAndStorePage)->Unit(benchmark::kMillisecond);

}  // namespace
