/*
 * Turns the contents of the local database into text that tests can compare, and empties it again.
 * Read goes through the row types in LocalDataTables, turns each stored member of a row into text
 * and sorts the finished rows, and Text joins that result into lines. Both depend on one type
 * list, so reading and emptying cover the same tables.
 */
#include "tests/support/LocalTables.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/mp11/algorithm.hpp>
#include <type_traits>
#include <variant>

#include "platform/sql/ColumnValue.h"
#include "platform/sql/TableQuery.h"
#include "server/database/LocalDataTables.h"

namespace velkaro::testing {
namespace {

std::string ValueText(const platform::sql::SqlValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using V = std::decay_t<decltype(held)>;
        // Strings get quotes, so a stored "null" or "5" reads differently from a null or the
        // number 5.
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

template <class T>
std::string RowText(const T& row) {
  std::string text;
  platform::json::ForEachMember<T>([&](auto member, const platform::json::MemberInfo& info) {
    if (!platform::sql::TableMapping<T>::IsStored(info)) return;
    // Null gives a word and strings bring their quotes, so the text is empty only before the first
    // value.
    if (!text.empty()) text += '|';
    text += ValueText(platform::sql::ToSql(row.*member.pointer));
  });
  return text;
}

template <class Fn>
void ForEachTable(Fn fn) {
  // mp_for_each passes a value of each list element; the type_identity wrapper carries the row
  // type without constructing a row.
  boost::mp11::mp_for_each<boost::mp11::mp_transform<std::type_identity, LocalDataTables>>(fn);
}

}  // namespace

std::map<std::string, std::vector<std::string>> LocalTables::Read(
    platform::sql::Connection& connection) {
  std::map<std::string, std::vector<std::string>> tables;
  ForEachTable([&](auto type) {
    using T = typename decltype(type)::type;
    // Indexing creates the entry, so a table without rows still appears, with an empty list.
    std::vector<std::string>& rows = tables[platform::sql::TableMapping<T>::Get().Schema().Table()];
    connection.Table<T>().ForEach([&](T&& row) { rows.push_back(RowText(row)); });
    std::sort(rows.begin(), rows.end());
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
