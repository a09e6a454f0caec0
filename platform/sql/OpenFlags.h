#pragma once

namespace platform::sql {

// Flags of Connection's constructor, with SQLite's values.
struct OpenFlags {
  static constexpr int ReadOnly = 0x1;
  static constexpr int ReadWrite = 0x2;
  static constexpr int Create = 0x4;
  // SQLite's own lock on every call; not needed where a connection's owner keeps threads apart,
  // as Connection does.
  static constexpr int NoMutex = 0x8000;
  static constexpr int FullMutex = 0x10000;
  static constexpr int Default = ReadWrite | Create | NoMutex;
};

}  // namespace platform::sql
