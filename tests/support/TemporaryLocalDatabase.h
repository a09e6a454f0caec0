#pragma once

namespace velkaro::testing {

// The app's local database is opened once per process, as in the app. The first test that needs
// it opens it in a device folder of its own, with the object cache beside it (opening touches the
// cache); the folder is removed when the process ends. LocalDatabase::Connection() then serves
// the rest of the process; each test empties the tables it uses.
class TemporaryLocalDatabase {
 public:
  TemporaryLocalDatabase() = delete;

  static void EnsureOpen();
};

}  // namespace velkaro::testing
