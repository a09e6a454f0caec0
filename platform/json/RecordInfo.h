#pragma once

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/json/RecordOptions.h"

namespace platform::json {

template <class T>
concept DescribedRecord = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

// Described data members of a record, in declaration order, base members first.
template <class T>
using RecordMembers = boost::describe::describe_members<T, boost::describe::mod_public |
                                                               boost::describe::mod_inherited>;

// One described member with its settings resolved.
struct MemberInfo {
  std::string_view Name;
  std::string Column;
  MemberOptions Options;

  const std::string& JsonName(NamingPolicy policy) const {
    return jsonNames_[static_cast<std::size_t>(policy)];
  }

 private:
  friend class RecordInfo;
  std::string jsonNames_[2];
};

// What a record's description and its settings say, built once per type.
class RecordInfo {
 public:
  template <DescribedRecord T>
  static const RecordInfo& Of() {
    static const RecordInfo info = [] {
      std::vector<std::string_view> names;
      boost::mp11::mp_for_each<RecordMembers<T>>(
          [&](auto member) { names.push_back(member.name); });
      RecordOptions options;
      if constexpr (HasRecordOptions<T>) options = RecordOptionsOf(std::type_identity<T>{});
      return RecordInfo(typeid(T), std::move(names), std::move(options));
    }();
    return info;
  }

  const std::string& Table() const { return table_; }
  // The record's own naming, when it has one.
  const std::optional<NamingPolicy>& Naming() const { return naming_; }
  // One entry per described member, in the description's order.
  const std::vector<MemberInfo>& Members() const { return members_; }
  // Index of the primary key member.
  const std::optional<std::size_t>& PrimaryKey() const { return primaryKey_; }
  const MemberInfo* Find(std::string_view name) const;

 private:
  // Settings for a member the description does not have, or two primary keys, throw
  // InvalidOperationError: both are mistakes in the record's declaration.
  RecordInfo(const std::type_info& type, std::vector<std::string_view> names,
             RecordOptions options);

  std::string table_;
  std::optional<NamingPolicy> naming_;
  std::vector<MemberInfo> members_;
  std::optional<std::size_t> primaryKey_;
};

// Runs fn(descriptor, info) for every described member of T.
template <DescribedRecord T, class Fn>
void ForEachMember(Fn&& fn) {
  const auto& members = RecordInfo::Of<T>().Members();
  std::size_t index = 0;
  boost::mp11::mp_for_each<RecordMembers<T>>([&](auto member) { fn(member, members[index++]); });
}

}  // namespace platform::json
