#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::core {
class EnumInfo;
}

// How a column takes its values: a whole number (from a number or a flag), a real, a text, a
// date as UTC ticks, or an enumeration member's name as its number.
enum class ColumnKind : uint8_t { Whole, Real, Text, Date, Name };

// A table's columns as its replies name them, each column's kind found once.
struct TableShape {
  std::vector<std::string> Keys;
  std::vector<ColumnKind> Kinds;
  // The enumeration of each Name column; null for the others.
  std::vector<const platform::core::EnumInfo*> Names;
  // Parameter groups, whose children are the rows (key, text, value); otherwise the items are.
  bool Grouped = false;
};

// One value of a row, read as its column's kind says; none until set. A text is a view.
struct Cell {
  union {
    int64_t Whole = 0;
    double Real;
    const char* Text;
  };
  uint32_t Size = 0;
  bool Set = false;
};

// The machine's floor for reading the sync's replies: simdjson's on-demand parser in one pass,
// each member matched to the column after the last one first and read as its column's kind, each
// text a view into the reply unless it holds an escape, each date read by its fixed shape. Built
// for one instruction set: only where MachineRunsFloors(). One reader to a thread.
class SyncFloor {
 public:
  SyncFloor();
  ~SyncFloor();
  SyncFloor(const SyncFloor&) = delete;
  SyncFloor& operator=(const SyncFloor&) = delete;

  // Reads one reply into the cells, row after row as wide as the shape. Its texts stay views into
  // the reply, but those with an escape, which are unescaped into made (room the size of the
  // reply is enough). The number of rows; more than the cells hold throw.
  std::size_t Read(const TableShape& shape, const std::string& reply, std::span<Cell> cells,
                   std::span<char> made);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};
