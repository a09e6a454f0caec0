#pragma once

namespace platform::sql {

// Flags of Connection's constructor, with SQLite's values.
struct OpenFlags {
  static constexpr int ReadOnly = 0x1;
  static constexpr int ReadWrite = 0x2;
  static constexpr int Create = 0x4;
  static constexpr int FullMutex = 0x10000;
  static constexpr int Default = ReadWrite | Create | FullMutex;
};

}  // namespace platform::sql
