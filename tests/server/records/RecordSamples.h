/*
 * Builds test records and compares them without code for each type. Sample makes a new record and
 * hands it to FillRecord, which visits the described members and lets Fill choose a value by type;
 * nested records, optionals and lists lead back into the same functions. One seed is passed by
 * reference through the whole walk. SameRecord and Same follow the same recursion to compare two
 * records.
 */
#pragma once

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "platform/core/Enum.h"
#include "platform/json/RecordInfo.h"

// Records filled with a distinct, non-default value in every member that travels (keys the
// database numbers stay at their default), and compared
// member by member, so a round trip shows any member that got lost or changed.
namespace velkaro::testing {

// These traits choose the branch in Fill and Same at compile time: the general template answers
// no, the specialisation yes.
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::true_type {};
template <class T>
struct IsWeakPtr : std::false_type {};
template <class U>
struct IsWeakPtr<std::weak_ptr<U>> : std::true_type {};

// Declared ahead because FillRecord and Fill call each other. Built-in types such as int have no
// namespace through which a later declaration could be found.
template <class T>
void Fill(T& value, int& seed);

template <class T>
void FillRecord(T& record, int& seed) {
  const auto& members = platform::json::RecordInfo::Of<T>().Members();
  std::size_t index = 0;
  boost::mp11::mp_for_each<platform::json::RecordMembers<T>>([&](auto member) {
    // The index must advance for skipped members too, since it pairs the run-time options with the
    // compile-time member by position.
    const auto& options = members[index++].Options;
    if (!options.Ignored && !options.ColumnOnly) Fill(record.*member.pointer, seed);
  });
}

// A type that fits no branch, such as a shared or weak pointer, keeps its value.
template <class T>
void Fill(T& value, int& seed) {
  ++seed;
  if constexpr (std::is_same_v<T, bool>) {
    // Flipping the default makes the member differ whether it starts as true or false.
    value = !value;
  } else if constexpr (std::is_integral_v<T>) {
    // Wide members get a value past 53 bits, which a double would not keep.
    value = sizeof(T) == 8 ? static_cast<T>(9007199254740993LL + seed) : static_cast<T>(seed);
  } else if constexpr (std::is_floating_point_v<T>) {
    // A quarter is exact in binary, so the value can be compared with == after the round trip.
    value = seed + 0.25;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The quotes need escaping in JSON and the umlauts take more than one byte in UTF-8.
    value = "text " + std::to_string(seed) + " \"äö\"";
  } else if constexpr (std::is_same_v<T, platform::core::DateTime>) {
    // Seed 5 gives 05:00:05 on 1 March 2021, so both the hours and the seconds must survive.
    value = platform::core::DateTime(2021, 3, 1, 0, 0, 0, 0, platform::core::DateTimeKind::Utc)
                .AddHours(seed)
                .AddSeconds(seed);
  } else if constexpr (platform::core::DescribedEnum<T>) {
    value = static_cast<T>(platform::core::EnumInfo::Of<T>().Members().back().Number);
  } else if constexpr (IsOptional<T>::value) {
    Fill(value.emplace(), seed);
  } else if constexpr (IsVector<T>::value) {
    // Two items with different seeds also show a swapped order.
    value.resize(2);
    for (auto& item : value) Fill(item, seed);
  } else if constexpr (platform::json::DescribedRecord<T>) {
    FillRecord(value, seed);
  }
}

template <class T>
T Sample() {
  T record{};
  int seed = 0;
  FillRecord(record, seed);
  return record;
}

template <class T>
bool Same(const T& a, const T& b);

template <class T>
bool SameRecord(const T& a, const T& b) {
  const auto& members = platform::json::RecordInfo::Of<T>().Members();
  std::size_t index = 0;
  bool same = true;
  boost::mp11::mp_for_each<platform::json::RecordMembers<T>>([&](auto member) {
    // Once a difference is found, && skips further comparisons, but the index still advances
    // because it sits in the condition above.
    if (!members[index++].Options.Ignored)
      same = same && Same(a.*member.pointer, b.*member.pointer);
  });
  return same;
}

template <class T>
bool Same(const T& a, const T& b) {
  if constexpr (IsOptional<T>::value) {
    // The values are read only when both sides have one; two empty optionals are equal.
    return a.has_value() == b.has_value() && (!a || Same(*a, *b));
  } else if constexpr (IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Same(a[i], b[i])) return false;
    }
    return true;
  } else if constexpr (platform::json::DescribedRecord<T>) {
    return SameRecord(a, b);
  } else if constexpr (IsWeakPtr<T>::value) {
    // Weak pointers have no ==. Neither owning before the other means that they share ownership or
    // are both empty, and this also works after the object is gone.
    return !a.owner_before(b) && !b.owner_before(a);
  } else {
    return a == b;
  }
}

}  // namespace velkaro::testing
