#pragma once

namespace velkaro::testing {

// The app's local database in a device folder of the test program, with the object cache beside
// it (opening touches the cache) unless the program's environment set that up; the folder is
// removed when the process ends. LocalDatabase::Connection() then serves the test; each test
// empties the tables it uses.
class TemporaryLocalDatabase {
 public:
  TemporaryLocalDatabase() = delete;

  // Opens the file of the program's folder unless the connection is already on it: an earlier
  // test may have closed it, or opened one of its own.
  static void EnsureOpen();
};

}  // namespace velkaro::testing
