/*
 * Fills caller-owned rows from a JSON object's "items" array in one forward pass. Read walks the
 * array, ReadRow expands at compile time into five ReadGroup calls, and each of those takes eight
 * members in key order. The texts it stores are views, and a malformed, missing or surplus element
 * ends the read with an exception, leaving the rows before it filled.
 */
#include "bench/floor/PageFloor.h"

#include <simdjson.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "bench/floor/FixedDate.h"
#include "bench/floor/FloorKernel.h"

// Read hands the page's capacity to simdjson as readable room, so the project's own padding must
// cover what the library demands.
static_assert(FloorPadding >= simdjson::SIMDJSON_PADDING);

namespace {

using simdjson::ondemand::object;
using simdjson::ondemand::value;

// The members of an item in their order: member k has kind k % 8 (the columns of FloorColumns)
// and belongs to group k / 8.
constexpr std::array<std::string_view, 40> Keys = {
    "number",  "field01", "field02", "field03", "field04", "field05", "field06", "field07",
    "field08", "field09", "field10", "field11", "field12", "field13", "field14", "field15",
    "field16", "field17", "field18", "field19", "field20", "field21", "field22", "field23",
    "field24", "field25", "field26", "field27", "field28", "field29", "field30", "field31",
    "field32", "field33", "field34", "field35", "field36", "field37", "field38", "field39"};

// Reads at 64 bits first, so that 2147483648 is caught as an overflow instead of wrapping to a
// negative number.
int64_t Whole32(value member) {
  const int64_t whole = member.get_int64();
  if (!std::in_range<int32_t>(whole)) throw std::runtime_error("overflow");
  return whole;
}

// Reads the members of group G, whose keys are known where it is built.
template <std::size_t G>
void ReadGroup(object& item, FloorColumns& group) {
  // For G = 1 this points at Keys[8], so the group reads "field08" to "field15".
  constexpr const std::string_view* keys = &Keys[G * 8];
  // find_field searches forward from the last member read and does not wrap around, so these
  // statements must stay in key order.
  group.Whole32 = Whole32(item.find_field(keys[0]));
  group.Whole64 = item.find_field(keys[1]).get_int64();
  group.Real = item.find_field(keys[2]).get_double();
  group.Flag = item.find_field(keys[3]).get_bool();
  group.Text = item.find_field(keys[4]).get_string();
  value maybeReal = item.find_field(keys[5]);
  // On null just the flag changes; MaybeReal keeps what the row held before, so check the flag
  // first.
  group.HasMaybeReal = !maybeReal.is_null();
  if (group.HasMaybeReal) group.MaybeReal = maybeReal.get_double();
  value maybeDate = item.find_field(keys[6]);
  group.HasMaybeDate = !maybeDate.is_null();
  if (group.HasMaybeDate) group.MaybeDate = FixedShapeUtcTicks(maybeDate.get_string());
  group.Date = FixedShapeUtcTicks(item.find_field(keys[7]).get_string());
}

// The comma fold runs its calls from left to right, which the forward-only search in ReadGroup
// depends on.
template <std::size_t... G>
void ReadRow(object& item, FloorRow& row, std::index_sequence<G...>) {
  (ReadGroup<G>(item, row.Groups[G]), ...);
}

}  // namespace

struct PageFloor::Parser {
  simdjson::ondemand::parser Json;
};

PageFloor::PageFloor() : parser_(std::make_unique<Parser>()) {}

// Defined here, where Parser is a complete type, as unique_ptr needs to delete it.
PageFloor::~PageFloor() = default;

std::size_t PageFloor::Read(const std::string& page, std::span<FloorRow> rows) {
  simdjson::ondemand::document document = parser_->Json.iterate(
      simdjson::padded_string_view(page.data(), page.size(), page.capacity()));
  std::size_t count = 0;
  for (value element : document["items"].get_array()) {
    if (count == rows.size()) throw std::runtime_error("more items than rows");
    object item = element.get_object();
    FloorRow& row = rows[count++];
    ReadRow(item, row, std::make_index_sequence<std::size(FloorRow{}.Groups)>());
  }
  return count;
}
