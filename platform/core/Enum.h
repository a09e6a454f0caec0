#pragma once

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/TypeName.h"

namespace platform::core {

// An enum described with BOOST_DESCRIBE_ENUM. Two optional annotations may be declared next to
// the enum, found by argument-dependent lookup:
//   std::optional<std::string> DescribeEnumMember(E member);  // a member's description text
//   E DefaultEnumMember(std::type_identity<E>);              // the member readers fall back to
template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

template <class T>
inline constexpr bool IsEnumType = DescribedEnum<T>;

template <class T>
inline constexpr bool IsOptionalEnumType = false;
template <DescribedEnum E>
inline constexpr bool IsOptionalEnumType<std::optional<E>> = true;

struct EnumMember {
  int64_t Number;
  std::string Name;
  std::optional<std::string> Description;
};

// What the program knows of one enum type, independent of the type itself.
class EnumInfo {
 public:
  // Registers E on first use; afterwards Find(typeid(E)) finds it too.
  template <DescribedEnum E>
  static const EnumInfo& Of();
  // Null when the type was never registered.
  static const EnumInfo* Find(std::type_index type);

  std::type_index Type() const { return type_; }
  const std::string& TypeName() const { return typeName_; }
  // Whether the underlying type is a 32-bit signed whole number.
  bool IsInt32() const { return isInt32_; }

  // In declaration order.
  const std::vector<EnumMember>& Members() const { return members_; }
  // In ascending order of number; members of equal number keep declaration order.
  std::vector<EnumMember> MembersAscending() const;

  // The first declared member with that number, or null.
  const EnumMember* FindNumber(int64_t number) const;
  // The first declared member with that name, or null.
  const EnumMember* FindName(std::string_view name, bool ignoreCase) const;
  // The member's name, or the number's decimal digits when no member has it.
  std::string NameOf(int64_t number) const;
  std::optional<int64_t> DefaultMember() const { return defaultMember_; }

  EnumInfo(std::type_index type, std::string typeName, bool isInt32,
           std::vector<EnumMember> members, std::optional<int64_t> defaultMember);

 private:
  static const EnumInfo& Register(EnumInfo info);

  std::type_index type_;
  std::string typeName_;
  bool isInt32_;
  std::vector<EnumMember> members_;
  std::optional<int64_t> defaultMember_;
};

template <DescribedEnum E>
const EnumInfo& EnumInfo::Of() {
  static const EnumInfo& info = []() -> const EnumInfo& {
    std::vector<EnumMember> members;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto descriptor) {
      EnumMember member{static_cast<int64_t>(descriptor.value), descriptor.name, std::nullopt};
      if constexpr (requires { DescribeEnumMember(descriptor.value); }) {
        member.Description = DescribeEnumMember(descriptor.value);
      }
      members.push_back(std::move(member));
    });
    std::optional<int64_t> defaultMember;
    if constexpr (requires { DefaultEnumMember(std::type_identity<E>{}); }) {
      defaultMember = static_cast<int64_t>(DefaultEnumMember(std::type_identity<E>{}));
    }
    return Register(EnumInfo(typeid(E), DemangledName(typeid(E)),
                             std::is_same_v<std::underlying_type_t<E>, int32_t>, std::move(members),
                             defaultMember));
  }();
  return info;
}

// The member name, or the decimal digits of a value no member has.
template <DescribedEnum E>
std::string EnumName(E value) {
  return EnumInfo::Of<E>().NameOf(static_cast<int64_t>(value));
}

// The first declared member of that name.
template <DescribedEnum E>
std::optional<E> EnumParse(std::string_view name, bool ignoreCase = false) {
  const EnumMember* member = EnumInfo::Of<E>().FindName(name, ignoreCase);
  if (member == nullptr) return std::nullopt;
  return static_cast<E>(member->Number);
}

// The member with that number, when there is one.
template <DescribedEnum E>
std::optional<E> EnumFromNumber(int64_t number) {
  if (EnumInfo::Of<E>().FindNumber(number) == nullptr) return std::nullopt;
  return static_cast<E>(number);
}

}  // namespace platform::core
