#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/json/RecordInfo.h"
#include "platform/sql/ColumnValue.h"
#include "platform/sql/Connection.h"
#include "platform/sql/TableMapping.h"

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

  template <class T>
  static std::string TableOf() {
    return platform::sql::TableMapping<T>::Get().Schema().Table();
  }
  // The rows the records make in their table, as Read gives them.
  template <class T>
  static std::vector<std::string> RowsOf(const std::vector<T>& records) {
    std::vector<std::string> rows;
    for (const T& record : records) rows.push_back(RowText(record));
    std::sort(rows.begin(), rows.end());
    return rows;
  }

 private:
  static std::string ValueText(const platform::sql::SqlValue& value);
  template <class T>
  static std::string RowText(const T& row) {
    std::string text;
    platform::json::ForEachMember<T>([&](auto member, const platform::json::MemberInfo& info) {
      if (!platform::sql::TableMapping<T>::IsStored(info)) return;
      if (!text.empty()) text += '|';
      text += ValueText(platform::sql::ToSql(row.*member.pointer));
    });
    return text;
  }
};

}  // namespace velkaro::testing
