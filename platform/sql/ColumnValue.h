#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/Enum.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeTraits.h"
#include "platform/json/JsonSerializer.h"
#include "platform/sql/SqlValue.h"
#include "platform/sql/Statement.h"

// How member values are stored in columns: whole numbers, flags (0/1), enumerations (their
// number), date-times and time spans (ticks) as INTEGER; doubles as REAL; texts as TEXT; absent
// optionals as NULL; everything else (lists, nested records, date-time offsets) as the JSON text
// of its value.
//
// A date-time column holds the universal ticks of its instant, so values of any kind compare
// and order as instants: a local value is converted, a universal one and one without a kind (as
// dates from JSON and from this database are universal) are taken as they are. Date-times are
// read back with kind Utc.
namespace platform::sql {

// Column values that are JSON text use this fixed serializer, so their form never depends on
// the program's settings.
const json::JsonSerializer& ColumnJson();

// Inline: a batch takes it for every date of every row.
inline int64_t UniversalTicks(const core::DateTime& value) {
  return value.Kind() == core::DateTimeKind::Local ? value.ToUniversalTime().Ticks()
                                                   : value.Ticks();
}

[[noreturn]] void ThrowNullColumn(const Statement& statement, int column);
[[noreturn]] void ThrowColumnOverflow(const Statement& statement, int column);

template <class M>
constexpr bool IsIntegerColumn =
    std::is_integral_v<M> || core::DescribedEnum<M> || std::is_same_v<M, core::DateTime> ||
    std::is_same_v<M, core::TimeSpan>;

// Members whose column holds the value itself, a number or a plain text. Only these compare in
// SQL: the JSON text of a list, a record or a date-time offset orders and matches as text.
template <class M>
concept ComparableColumn = IsIntegerColumn<typename core::OptionalOf<M>::type> ||
    std::is_floating_point_v<typename core::OptionalOf<M>::type> ||
    std::is_convertible_v<const typename core::OptionalOf<M>::type&, std::string_view>;

// "INTEGER", "REAL" or "TEXT" for the member type.
template <class M>
constexpr std::string_view ColumnType() {
  using U = typename core::OptionalOf<M>::type;
  if constexpr (IsIntegerColumn<U>) {
    return "INTEGER";
  } else if constexpr (std::is_floating_point_v<U>) {
    return "REAL";
  } else {
    return "TEXT";
  }
}

// The number an INTEGER column holds for the value.
template <class M>
int64_t IntegerColumnValue(const M& value) {
  if constexpr (std::is_same_v<M, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_same_v<M, core::DateTime>) {
    return UniversalTicks(value);
  } else if constexpr (std::is_same_v<M, core::TimeSpan>) {
    return value.Ticks();
  } else {
    return static_cast<int64_t>(value);
  }
}

template <class M>
SqlValue ToSql(const M& value) {
  if constexpr (core::OptionalOf<M>::value) {
    if (!value) return {};
    return ToSql(*value);
  } else if constexpr (IsIntegerColumn<M>) {
    return IntegerColumnValue(value);
  } else if constexpr (std::is_floating_point_v<M>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_convertible_v<const M&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    return ColumnJson().Serialize(value);
  }
}

// Binds without the copy into a SqlValue; a text is bound where it stands, so the value must
// outlive the statement's step (the rows of a mapping's statements do).
template <class M>
void BindColumn(Statement& statement, int index, const M& value) {
  if constexpr (core::OptionalOf<M>::value) {
    if (!value) {
      statement.BindNull(index);
    } else {
      BindColumn(statement, index, *value);
    }
  } else if constexpr (std::is_same_v<M, std::string>) {
    statement.BindTextInPlace(index, value);
  } else if constexpr (std::is_floating_point_v<M>) {
    statement.BindDouble(index, static_cast<double>(value));
  } else if constexpr (IsIntegerColumn<M>) {
    statement.BindInt64(index, IntegerColumnValue(value));
  } else {
    statement.Bind(index, ToSql(value));
  }
}

// Reads a column that is not NULL into the value and returns true; returns false for NULL and
// leaves the value as it is. A number is looked at a second time only when it reads as zero,
// which is what NULL reads as.
template <class M>
bool ReadPresent(const Statement& statement, int column, M& value) {
  if constexpr (std::is_same_v<M, bool> || std::is_integral_v<M> || core::DescribedEnum<M> ||
                std::is_same_v<M, core::DateTime> || std::is_same_v<M, core::TimeSpan>) {
    const int64_t number = statement.Int64(column);
    if (number == 0 && statement.IsNull(column)) return false;
    if constexpr (std::is_same_v<M, bool>) {
      value = number != 0;
    } else if constexpr (std::is_same_v<M, core::DateTime>) {
      value = core::DateTime(number, core::DateTimeKind::Utc);
    } else if constexpr (std::is_same_v<M, core::TimeSpan>) {
      value = core::TimeSpan(number);
    } else {
      using Number = std::conditional_t<std::is_enum_v<M>, std::underlying_type<M>,
                                        std::type_identity<M>>::type;
      if (!std::in_range<Number>(number)) ThrowColumnOverflow(statement, column);
      value = static_cast<M>(number);
    }
  } else if constexpr (std::is_floating_point_v<M>) {
    const double number = statement.Double(column);
    if (number == 0 && statement.IsNull(column)) return false;
    value = static_cast<M>(number);
  } else if constexpr (std::is_same_v<M, std::string>) {
    const std::optional<std::string_view> text = statement.TextIfAny(column);
    if (!text) return false;
    value.assign(*text);
  } else {
    if (statement.IsNull(column)) return false;
    value = ColumnJson().Deserialize<M>(statement.Text(column));
  }
  return true;
}

// Reads the column into the member where it stands, so texts and optionals reuse its storage.
template <class M>
void ReadColumn(const Statement& statement, int column, M& value) {
  if constexpr (core::OptionalOf<M>::value) {
    if (value) {
      if (!ReadPresent(statement, column, *value)) value.reset();
      return;
    }
    typename M::value_type read{};
    if (ReadPresent(statement, column, read)) value = std::move(read);
  } else {
    if (!ReadPresent(statement, column, value)) ThrowNullColumn(statement, column);
  }
}

template <class M>
M FromSql(const Statement& statement, int column) {
  M value{};
  ReadColumn(statement, column, value);
  return value;
}

}  // namespace platform::sql
