#include "tests/support/LocalTables.h"

#include <fmt/format.h>

#include <boost/mp11/algorithm.hpp>
#include <type_traits>
#include <variant>

#include "platform/sql/TableQuery.h"
#include "server/database/LocalDataTables.h"

namespace velkaro::testing {
namespace {

template <class Fn>
void ForEachTable(Fn fn) {
  boost::mp11::mp_for_each<boost::mp11::mp_transform<std::type_identity, LocalDataTables>>(fn);
}

}  // namespace

std::string LocalTables::ValueText(const platform::sql::SqlValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using V = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return '"' + held + '"';
        } else {
          return fmt::format("{}", held);
        }
      },
      value);
}

std::map<std::string, std::vector<std::string>> LocalTables::Read(
    platform::sql::Connection& connection) {
  std::map<std::string, std::vector<std::string>> tables;
  ForEachTable([&](auto type) {
    using T = typename decltype(type)::type;
    std::vector<T> rows = connection.Table<T>().ToList();
    tables[TableOf<T>()] = RowsOf(rows);
  });
  return tables;
}

std::string LocalTables::Text(platform::sql::Connection& connection) {
  std::string text;
  for (const auto& [table, rows] : Read(connection)) {
    text += table + " " + std::to_string(rows.size()) + "\n";
    for (const std::string& row : rows) text += row + "\n";
  }
  return text;
}

void LocalTables::Empty(platform::sql::Connection& connection) {
  ForEachTable([&](auto type) { connection.DeleteAll<typename decltype(type)::type>(); });
}

}  // namespace velkaro::testing
