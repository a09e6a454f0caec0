#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sql/Connection.h"

namespace velkaro::testing {

// The eight data tables of the local database, for comparing their states.
class LocalTables {
 public:
  // Each table's rows by table name, each row its stored values in column order, sorted.
  static std::map<std::string, std::vector<std::string>> Read(
      platform::sql::Connection& connection);
  // The same as lines: a line with the table's name and row count, then one line per row.
  static std::string Text(platform::sql::Connection& connection);
  static void Empty(platform::sql::Connection& connection);
};

}  // namespace velkaro::testing
