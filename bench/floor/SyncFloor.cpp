#include "bench/floor/SyncFloor.h"

#include <simdjson.h>

#include <algorithm>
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

// Reads one value into its cell as the column's kind takes it.
void ReadValue(const TableShape& shape, std::size_t column, value json, Cell& cell) {
  if (json.is_null()) {
    cell = Cell{};
    return;
  }
  switch (shape.Kinds[column]) {
    case ColumnKind::Whole: {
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
      const std::string_view text = json.get_string();
      cell.Text = text.data();
      cell.Size = static_cast<uint32_t>(text.size());
      cell.Set = true;
      return;
    }
    case ColumnKind::Date:
      SetWhole(cell, FixedShapeUtcTicks(json.get_string()));
      return;
    case ColumnKind::Name: {
      const auto* member = shape.Names[column]->FindName(json.get_string(), true);
      if (member == nullptr) throw std::runtime_error("not a member name");
      SetWhole(cell, member->Number);
      return;
    }
  }
}

// The column a key names, the one after the last tried first; the width when none does.
std::size_t ColumnOf(const TableShape& shape, simdjson::ondemand::raw_json_string key,
                     std::size_t next) {
  const std::size_t width = shape.Keys.size();
  if (next < width && key.unsafe_is_equal(shape.Keys[next])) return next;
  for (std::size_t column = 0; column < width; ++column) {
    if (key.unsafe_is_equal(shape.Keys[column])) return column;
  }
  return width;
}

}  // namespace

struct SyncFloor::Parser {
  simdjson::ondemand::parser Json;
};

SyncFloor::SyncFloor() : parser_(std::make_unique<Parser>()) {}

SyncFloor::~SyncFloor() = default;

std::size_t SyncFloor::Read(const TableShape& shape, const std::string& reply,
                            std::span<Cell> cells) {
  const std::size_t width = shape.Kinds.size();
  if (width == 0) return 0;
  simdjson::ondemand::document document = parser_->Json.iterate(
      simdjson::padded_string_view(reply.data(), reply.size(), reply.capacity()));
  std::size_t count = 0;
  const auto nextRow = [&] {
    if ((count + 1) * width > cells.size()) throw std::runtime_error("more rows than cells");
    Cell* row = &cells[count++ * width];
    std::fill(row, row + width, Cell{});
    return row;
  };
  const json_type type = document.type();
  simdjson::ondemand::array items =
      type == json_type::array ? document.get_array() : document["items"].get_array();
  for (value element : items) {
    object item = element.get_object();
    if (shape.Grouped) {
      Cell key;
      ReadValue(shape, 0, item["key"], key);
      for (value child : item["children"].get_array()) {
        Cell* row = nextRow();
        row[0] = key;
        object fields = child.get_object();
        ReadValue(shape, 1, fields["text"], row[1]);
        ReadValue(shape, 2, fields["value"], row[2]);
      }
      continue;
    }
    Cell* row = nextRow();
    std::size_t next = 0;
    for (simdjson::ondemand::field field : item) {
      const std::size_t column = ColumnOf(shape, field.key(), next);
      if (column == width) continue;
      ReadValue(shape, column, field.value(), row[column]);
      next = column + 1;
    }
  }
  return count;
}
