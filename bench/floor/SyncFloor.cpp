/*
 * Turns one JSON reply into a flat array of cells, a fixed number to a row. Read picks the array,
 * claims a cleared row for each item or, in grouped shapes, for each child, and passes each known
 * member to ValueReader, which converts it by its column's kind. ColumnOf guesses that members
 * arrive in column order, so the usual lookup is one comparison. Texts with escapes are packed one
 * after another into the caller's buffer; the others point into the reply, so both must outlive
 * the cells.
 */
#include "bench/floor/SyncFloor.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "bench/floor/FixedDate.h"
#include "bench/floor/FloorKernel.h"
#include "platform/core/Enum.h"

static_assert(FloorPadding >= simdjson::SIMDJSON_PADDING);

namespace {

using simdjson::ondemand::json_type;
using simdjson::ondemand::object;
using simdjson::ondemand::value;

void SetWhole(Cell& cell, int64_t whole) {
  cell.Whole = whole;
  cell.Set = true;
}

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The column a key names, the one after the last tried first; the width when none does.
std::size_t ColumnOf(const TableShape& shape, simdjson::ondemand::raw_json_string key,
                     std::size_t next) {
  const std::size_t width = shape.Keys.size();
  // After a match in the last column, next equals the width, hence the bound check. The comparison
  // is with the key's raw bytes, so a key written with escapes does not match its plain form.
  if (next < width && key.unsafe_is_equal(shape.Keys[next])) return next;
  for (std::size_t column = 0; column < width; ++column) {
    if (key.unsafe_is_equal(shape.Keys[column])) return column;
  }
  return width;
}

// Reads the values of one reply into cells as their columns' kinds take them.
class ValueReader {
 public:
  // A new reader starts at the front of made, so a later reply read into the same buffer
  // overwrites the texts of the earlier one.
  ValueReader(const TableShape& shape, std::span<char> made) : shape_(shape), made_(made) {}

  void Read(std::size_t column, value json, Cell& cell) {
    if (json.is_null()) {
      // Null clears the whole cell, so Set is false and the value reads as absent, not as zero.
      cell = Cell{};
      return;
    }
    switch (shape_.Kinds[column]) {
      case ColumnKind::Whole: {
        // A flag is stored as 1 or 0; get_int64 would fail on it, so the type is asked first.
        const json_type type = json.type();
        SetWhole(cell, type == json_type::boolean ? static_cast<int64_t>(bool(json.get_bool()))
                                                  : static_cast<int64_t>(json.get_int64()));
        return;
      }
      case ColumnKind::Real:
        cell.Real = json.get_double();
        cell.Set = true;
        return;
      case ColumnKind::Text: {
        const std::string_view text = Text(json);
        // The text has no terminating zero, so the pointer is of use only together with Size.
        cell.Text = text.data();
        cell.Size = static_cast<uint32_t>(text.size());
        cell.Set = true;
        return;
      }
      case ColumnKind::Date:
        SetWhole(cell, FixedShapeUtcTicks(json.get_string()));
        return;
      case ColumnKind::Name: {
        // A Name column must have its enumeration in Names, as the pointer is used without a
        // check.
        const auto* member = shape_.Names[column]->FindName(json.get_string(), true);
        if (member == nullptr) throw std::runtime_error("not a member name");
        SetWhole(cell, member->Number);
        return;
      }
    }
  }

 private:
  // The text between the token's quotes where it stands, or unescaped into made.
  std::string_view Text(value json) {
    // The raw token can carry the white space that follows it: a token of "ab" and a space is
    // trimmed, then loses its quotes and leaves ab. A number or flag has no opening quote and
    // throws.
    std::string_view token = json.raw_json_token();
    while (!token.empty() && IsJsonSpace(token.back())) token.remove_suffix(1);
    if (token.size() < 2 || token.front() != '"') throw std::runtime_error("not a text");
    const std::string_view raw = token.substr(1, token.size() - 2);
    if (raw.find('\\') == std::string_view::npos) return raw;
    // The unescaped text lies in the parser's own buffer, which the next reply reuses, so it is
    // copied to made.
    const std::string_view text = json.get_string();
    // used_ never exceeds the size of made_, so the subtraction cannot wrap.
    if (text.size() > made_.size() - used_) throw std::runtime_error("no room for a text");
    char* at = made_.data() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
  }

  const TableShape& shape_;
  std::span<char> made_;
  std::size_t used_ = 0;
};

}  // namespace

struct SyncFloor::Parser {
  simdjson::ondemand::parser Json;
};

SyncFloor::SyncFloor() : parser_(std::make_unique<Parser>()) {}

SyncFloor::~SyncFloor() = default;

std::size_t SyncFloor::Read(const TableShape& shape, const std::string& reply,
                            std::span<Cell> cells, std::span<char> made) {
  // Keys and Kinds must be equally long: ColumnOf reports an unknown key as the size of Keys, and
  // the loop below compares that with this width.
  const std::size_t width = shape.Kinds.size();
  // A shape without columns gives no rows, and the reply is not even parsed.
  if (width == 0) return 0;
  simdjson::ondemand::document document = parser_->Json.iterate(
      simdjson::padded_string_view(reply.data(), reply.size(), reply.capacity()));
  ValueReader values(shape, made);
  std::size_t count = 0;
  const auto nextRow = [&] {
    // With 3 columns and 7 cells two rows fit; the third would need 9 cells and throws.
    if ((count + 1) * width > cells.size()) throw std::runtime_error("more rows than cells");
    Cell* row = &cells[count++ * width];
    // Members missing from an item must read as unset, whatever the cells held from an earlier
    // reply.
    std::fill(row, row + width, Cell{});
    return row;
  };
  const json_type type = document.type();
  // The reply is either the array itself or an object that holds it under "items".
  simdjson::ondemand::array items =
      type == json_type::array ? document.get_array() : document["items"].get_array();
  for (value element : items) {
    object item = element.get_object();
    if (shape.Grouped) {
      Cell key;
      // The group's key is read once and copied into each child's row, so a group without children
      // leaves no trace. Grouped shapes need at least three columns: key, text and value.
      values.Read(0, item["key"], key);
      for (value child : item["children"].get_array()) {
        Cell* row = nextRow();
        row[0] = key;
        object fields = child.get_object();
        values.Read(1, fields["text"], row[1]);
        values.Read(2, fields["value"], row[2]);
      }
      continue;
    }
    Cell* row = nextRow();
    std::size_t next = 0;
    for (simdjson::ondemand::field field : item) {
      const std::size_t column = ColumnOf(shape, field.key(), next);
      // An unknown member is skipped and next stays, so the following known member can still match
      // at the first try.
      if (column == width) continue;
      values.Read(column, field.value(), row[column]);
      next = column + 1;
    }
  }
  return count;
}
