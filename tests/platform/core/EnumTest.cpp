/*
 * Tests naming, parsing and metadata for enums described through Boost.Describe. Status supplies
 * the optional hooks for a member's text and a default member, while Order has neither and instead
 * brings negative, unordered and duplicate numbers. The lookups build on those descriptions, so an
 * enum without one does not count as an enum type here.
 */
#include "platform/core/Enum.h"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <optional>
#include <string>
#include <vector>

namespace enumtest {

enum class Status { Fallback = 0, Active = 1, Closed = 2 };
BOOST_DESCRIBE_ENUM(Status, Fallback, Active, Closed)

inline std::optional<std::string> DescribeEnumMember(Status status) {
  // An empty result means that the member has no description.
  if (status == Status::Active) return "In use";
  return std::nullopt;
}
// The argument only names the enum and carries no value; argument-dependent lookup finds this
// function through Status's namespace. It returns Closed and not the zero member, so a test can
// tell the hook was used.
inline Status DefaultEnumMember(std::type_identity<Status>) { return Status::Closed; }

// Declared out of numeric order, with an alias and a name differing only in case.
enum class Order : int64_t { Newest = 5, Oldest = -1, Name = 3, NAME = 4, Latest = 5 };
// The listing order matters: Newest and Latest are both 5, and the one listed first names that
// number.
BOOST_DESCRIBE_ENUM(Order, Newest, Oldest, Name, NAME, Latest)

enum class Plain { A };

}  // namespace enumtest

namespace platform::core {
namespace {

using enumtest::Order;
using enumtest::Status;

TEST(EnumTest, NamesMembersOrGivesDigits) {
  EXPECT_EQ(EnumName(Status::Closed), "Closed");
  // A number without a member is written as digits, sign included, so the call still yields text.
  EXPECT_EQ(EnumName(static_cast<Status>(7)), "7");
  EXPECT_EQ(EnumName(static_cast<Order>(-9)), "-9");
  // Several members with one number: the first declared names it.
  EXPECT_EQ(EnumName(Order::Latest), "Newest");
}

TEST(EnumTest, ParsesByExactNameOrIgnoringCaseFirstDeclaredWins) {
  EXPECT_EQ(EnumParse<Status>("Active"), Status::Active);
  EXPECT_EQ(EnumParse<Status>("ACTIVE"), std::nullopt);
  EXPECT_EQ(EnumParse<Status>("cLoSeD", true), Status::Closed);
  EXPECT_EQ(EnumParse<Order>("NAME"), Order::NAME);
  // Ignoring case, this matches both Name and NAME, and the earlier one wins.
  EXPECT_EQ(EnumParse<Order>("name", true), Order::Name);
  EXPECT_EQ(EnumParse<Status>("", true), std::nullopt);
  // Digits are not accepted as a name; numbers go through EnumFromNumber.
  EXPECT_EQ(EnumParse<Status>("1", true), std::nullopt);
  EXPECT_EQ(EnumFromNumber<Status>(2), Status::Closed);
  EXPECT_EQ(EnumFromNumber<Status>(9), std::nullopt);
}

TEST(EnumTest, InfoKeepsDeclarationOrderAnnotationsAndAscendingView) {
  const EnumInfo& status = EnumInfo::Of<Status>();
  ASSERT_EQ(status.Members().size(), 3u);
  EXPECT_EQ(status.Members()[1].Name, "Active");
  EXPECT_EQ(status.Members()[1].Description, "In use");
  EXPECT_EQ(status.Members()[0].Description, std::nullopt);
  // The default is reported as a number: 2 is Closed.
  EXPECT_EQ(status.DefaultMember(), 2);
  EXPECT_TRUE(status.IsInt32());
  EXPECT_EQ(status.TypeName(), "enumtest::Status");

  const EnumInfo& order = EnumInfo::Of<Order>();
  // Order is based on int64_t, while Status has the int that a scoped enum gets by default.
  EXPECT_FALSE(order.IsInt32());
  EXPECT_EQ(order.DefaultMember(), std::nullopt);
  std::vector<std::string> ascending;
  for (const auto& member : order.MembersAscending()) ascending.push_back(member.Name);
  // Sorted as -1, 3, 4, 5, 5; members with equal numbers keep their declared order, so Newest
  // stays before Latest.
  EXPECT_EQ(ascending, (std::vector<std::string>{"Oldest", "Name", "NAME", "Newest", "Latest"}));
}

TEST(EnumTest, RegisteredTypesAreFoundByTypeAndTraitsTellEnumsApart) {
  // Asking for the info first makes sure the type is registered before Find looks it up.
  EnumInfo::Of<Status>();
  EXPECT_EQ(EnumInfo::Find(typeid(Status)), &EnumInfo::Of<Status>());
  EXPECT_EQ(EnumInfo::Find(typeid(int)), nullptr);

  static_assert(IsEnumType<Status>);
  // Plain is a real C++ enum but has no description, so the trait must reject it.
  static_assert(!IsEnumType<enumtest::Plain>);
  static_assert(!IsEnumType<int>);
  static_assert(IsOptionalEnumType<std::optional<Status>>);
  static_assert(!IsOptionalEnumType<Status>);
  static_assert(!IsOptionalEnumType<std::optional<int>>);
}

}  // namespace
}  // namespace platform::core
