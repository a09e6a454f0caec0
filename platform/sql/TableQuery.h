#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sql/Column.h"
#include "platform/sql/Condition.h"
#include "platform/sql/Connection.h"

namespace platform::sql {

// Rows of T's table, narrowed by conditions and ordered by one column; the database evaluates
// both. Nothing runs until the rows are read or deleted.
template <DescribedRecord T>
class TableQuery {
 public:
  explicit TableQuery(Connection& connection) : connection_(&connection) {}

  // Conditions of several calls must all hold.
  TableQuery Where(Condition condition) const {
    TableQuery query = *this;
    query.where_ = where_ ? std::move(*where_) && std::move(condition) : std::move(condition);
    return query;
  }

  template <class M>
  TableQuery OrderBy(const Column<T, M>& column) const {
    return Ordered(column.Sql() + " ASC");
  }
  template <class M>
  TableQuery OrderByDescending(const Column<T, M>& column) const {
    return Ordered(column.Sql() + " DESC");
  }

  // The rows in the order the database returns them, or in the query's order.
  std::vector<T> ToList() const {
    std::vector<T> rows;
    const auto& mapping = TableMapping<T>::Get();
    ReadRows([&](const Statement& statement) { mapping.ReadRow(statement, rows.emplace_back()); });
    return rows;
  }

  // Hands over the rows one by one as they are read, fn(T&&). The connection stays locked
  // meanwhile, so fn should not wait for other threads that use it.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    const auto& mapping = TableMapping<T>::Get();
    ReadRows([&](const Statement& statement) { fn(mapping.ReadRow(statement)); });
  }

  // Deletes every row the conditions match, in one statement; returns how many.
  int Delete() const {
    std::string sql = TableMapping<T>::Get().Schema().DeleteAllSql();
    AppendClauses(sql, false);
    return connection_->Change(sql, Args());
  }

 private:
  template <class OnRow>
  void ReadRows(OnRow&& onRow) const {
    std::string sql = TableMapping<T>::Get().Schema().SelectSql();
    AppendClauses(sql, true);
    connection_->Read(sql, Args(), onRow);
  }

  TableQuery Ordered(std::string order) const {
    TableQuery query = *this;
    query.order_ = std::move(order);
    return query;
  }

  void AppendClauses(std::string& sql, bool withOrder) const {
    if (where_) sql += " WHERE " + where_->Sql;
    if (withOrder && !order_.empty()) sql += " ORDER BY " + order_;
  }

  std::vector<SqlValue> Args() const { return where_ ? where_->Args : std::vector<SqlValue>{}; }

  Connection* connection_;
  std::optional<Condition> where_;
  std::string order_;
};

template <DescribedRecord T>
TableQuery<T> Connection::Table() {
  return TableQuery<T>(*this);
}

}  // namespace platform::sql
