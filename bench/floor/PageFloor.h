#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Eight columns of the wide page's rows as its table stores them, dates as UTC ticks.
struct FloorColumns {
  int64_t Whole32 = 0;
  int64_t Whole64 = 0;
  double Real = 0;
  bool Flag = false;
  bool HasMaybeReal = false;
  bool HasMaybeDate = false;
  std::string_view Text;
  double MaybeReal = 0;
  int64_t MaybeDate = 0;
  int64_t Date = 0;
};

// A row of the wide page: its forty columns in groups of eight.
struct FloorRow {
  FloorColumns Groups[5];
};

// The machine's floor for reading the wide page: simdjson's on-demand parser in one pass, each
// member found in its order and read as its column's kind, each date read by its fixed shape.
// Built for one instruction set: only where MachineRunsFloors().
class PageFloor {
 public:
  PageFloor();
  ~PageFloor();
  PageFloor(const PageFloor&) = delete;
  PageFloor& operator=(const PageFloor&) = delete;

  // Reads the page's items into the rows; their texts stay views into this reader until the next
  // read. The number of items; more items than rows throw.
  std::size_t Read(const std::string& page, std::span<FloorRow> rows);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};
