/*
 * Turns pointers to the stored members of a record into SQL conditions with bound values. Col
 * looks up and quotes the member's column name once, when the Column is built; the operators, In
 * and the NULL tests then put that name into a Condition. Values go into its argument list and not
 * into the SQL text.
 */
#pragma once

#include <boost/json/array.hpp>
#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Error.h"
#include "platform/json/JsonText.h"
#include "platform/sql/ColumnValue.h"
#include "platform/sql/Condition.h"
#include "platform/sql/TableMapping.h"

namespace platform::sql {

// A stored member of T, for building conditions and orderings: Col(&EventRecord::Key). Members
// stored as JSON text can only be tested for NULL.
template <DescribedRecord T, class M>
class Column {
 public:
  // A member without a column throws InvalidOperationError.
  explicit Column(M T::*member) : name_(NameOf(member)) {}

  // The quoted column name.
  const std::string& Sql() const { return name_; }

  template <std::convertible_to<M> V>
  requires ComparableColumn<M> Condition operator==(const V& value) const {
    return Compare("=", value);
  }
  template <std::convertible_to<M> V>
  requires ComparableColumn<M> Condition operator!=(const V& value) const {
    return Compare("<>", value);
  }
  template <std::convertible_to<M> V>
  requires ComparableColumn<M> Condition operator<(const V& value) const {
    return Compare("<", value);
  }
  template <std::convertible_to<M> V>
  requires ComparableColumn<M> Condition operator<=(const V& value) const {
    return Compare("<=", value);
  }
  template <std::convertible_to<M> V>
  requires ComparableColumn<M> Condition operator>(const V& value) const {
    return Compare(">", value);
  }
  template <std::convertible_to<M> V>
  requires ComparableColumn<M> Condition operator>=(const V& value) const {
    return Compare(">=", value);
  }

  // Any number of values, bound as one parameter.
  template <std::convertible_to<M> V>
  requires ComparableColumn<M> Condition In(const std::vector<V>& values)
  const {
    boost::json::array list;
    list.reserve(values.size());
    for (const auto& value : values) {
      std::visit(
          [&](const auto& item) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, std::monostate>) {
              // An empty optional becomes JSON null, which json_each yields as SQL NULL; it
              // matches no row, not even one whose column is NULL.
              list.emplace_back(nullptr);
            } else {
              list.emplace_back(item);
            }
          },
          ToSql(static_cast<M>(value)));
    }
    // The SQL text stays the same for any number of values. For an int member, {3, 5} is bound as
    // the single text [3,5], and an empty vector as [], which matches no row.
    return {name_ + " IN (SELECT value FROM json_each(?))", {json::WriteJson(list)}};
  }

  Condition IsNull() const { return {name_ + " IS NULL", {}}; }
  Condition IsNotNull() const { return {name_ + " IS NOT NULL", {}}; }

  // A flag member stands for "the flag is set".
  operator Condition() const requires std::same_as<M, bool> { return {name_ + " = 1", {}}; }

 private:
  // The cast to M comes first so that the argument takes the form in which the column stores the
  // member: for a double member, 5 is bound as 5.0. An empty optional binds NULL, and SQL
  // comparisons with NULL select no row; IsNull and IsNotNull test for that.
  template <class V>
  Condition Compare(const char* op, const V& value) const {
    return {name_ + " " + op + " ?", {ToSql(static_cast<M>(value))}};
  }

  static std::string NameOf(M T::*pointer) {
    const std::string* name = nullptr;
    json::ForEachMember<T>([&](auto member, const json::MemberInfo& info) {
      // Pointers to members of different types do not compare, so this must be settled at compile
      // time, before the test below.
      if constexpr (std::is_same_v<std::remove_cv_t<decltype(member.pointer)>, M T::*>) {
        if (member.pointer == pointer && TableMapping<T>::IsStored(info)) name = &info.Column;
      }
    });
    if (name == nullptr) {
      throw core::InvalidOperationError("The member has no column in table " +
                                        json::RecordInfo::Of<T>().Table() + ".");
    }
    return TableSchema::Quote(*name);
  }

  std::string name_;
};

// Deduces T and M from the pointer; each call walks T's members anew to find the name.
template <DescribedRecord T, class M>
Column<T, M> Col(M T::*member) {
  return Column<T, M>(member);
}

}  // namespace platform::sql
