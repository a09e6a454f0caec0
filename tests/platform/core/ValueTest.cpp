/*
 * Checks Value, a box for one value of several kinds or for none. Each constructor picks a kind,
 * and As gives the content back just for the matching type, throwing InvalidCastError otherwise.
 * Enums also carry their type, and objects are held through shared pointers. Equality follows the
 * same strictness, so equal numbers in different kinds do not match.
 */
#include "platform/core/Value.h"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace valuetest {
// Heat has the number 1 both here and in Other, so the tests can tell whether the enum type counts
// as well as the number.
enum class Kind { None, Heat, Health };
BOOST_DESCRIBE_ENUM(Kind, None, Heat, Health)
enum class Other { None, Heat };
BOOST_DESCRIBE_ENUM(Other, None, Heat)
struct Widget {
  int size = 0;
};
}  // namespace valuetest

namespace platform::core {
namespace {

using valuetest::Kind;

TEST(ValueTest, BoxesEachKindAndExtractsItChecked) {
  EXPECT_TRUE(Value().IsAbsent());
  EXPECT_TRUE(Value(std::nullopt).IsAbsent());
  // The cast selects the C string constructor; a null pointer there gives an absent value and not
  // an empty text.
  EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).IsAbsent());
  EXPECT_TRUE(Value(std::optional<int>()).IsAbsent());
  EXPECT_TRUE(Value(std::shared_ptr<valuetest::Widget>()).IsAbsent());

  EXPECT_EQ(Value(true).Kind(), ValueKind::Bool);
  EXPECT_EQ(Value(7).Kind(), ValueKind::Int32);
  EXPECT_EQ(Value(uint16_t{7}).Kind(), ValueKind::Int32);
  // A uint32_t can exceed the int32_t range, so it is stored as Int64 whatever its value, while a
  // uint16_t always fits Int32.
  EXPECT_EQ(Value(uint32_t{7}).Kind(), ValueKind::Int64);
  EXPECT_EQ(Value(int64_t{7}).Kind(), ValueKind::Int64);
  EXPECT_EQ(Value(7LL).Kind(), ValueKind::Int64);
  EXPECT_EQ(Value(2.5f).Kind(), ValueKind::Double);
  EXPECT_EQ(Value("text").Kind(), ValueKind::Text);
  EXPECT_EQ(Value(std::optional<double>(1.5)).As<double>(), 1.5);
  EXPECT_EQ(Value(DateTime(2020, 3, 5)).As<DateTime>(), DateTime(2020, 3, 5));
  EXPECT_EQ(Value(TimeSpan::FromSeconds(2)).As<TimeSpan>(), TimeSpan::FromSeconds(2));
  EXPECT_EQ(Value(Color::FromRgb(1, 2, 3)).As<Color>(), Color::FromRgb(1, 2, 3));
  EXPECT_EQ(Value(std::string("abc")).As<std::string>(), "abc");

  // As does not convert, not even from 32 to 64 bits where nothing would be lost.
  EXPECT_THROW(Value(7).As<int64_t>(), InvalidCastError);
  EXPECT_THROW(Value(7).As<double>(), InvalidCastError);
  EXPECT_THROW(Value().As<bool>(), InvalidCastError);
  EXPECT_THROW(Value("1").As<int32_t>(), InvalidCastError);
  // The largest uint64_t does not fit into Int64, so boxing it throws instead of wrapping to -1.
  EXPECT_THROW(static_cast<void>(Value(std::numeric_limits<uint64_t>::max())), OverflowError);
}

TEST(ValueTest, EnumsKeepTheirTypeAndNumber) {
  const Value heat(Kind::Heat);
  EXPECT_TRUE(heat.IsEnum());
  EXPECT_TRUE(heat.Is<Kind>());
  EXPECT_FALSE(heat.Is<valuetest::Other>());
  EXPECT_FALSE(heat.Is<int32_t>());
  EXPECT_EQ(heat.As<Kind>(), Kind::Heat);
  EXPECT_EQ(heat.EnumNumber(), 1);
  // Compares addresses: each enum type has one EnumInfo that serves as its identity.
  EXPECT_EQ(heat.EnumType(), &EnumInfo::Of<Kind>());
  EXPECT_THROW(heat.As<valuetest::Other>(), InvalidCastError);
  // A plain integer is not an enum, even though it has a number to give.
  EXPECT_THROW(Value(1).EnumNumber(), InvalidCastError);
  EXPECT_EQ(Value(std::optional<Kind>(Kind::Health)).As<Kind>(), Kind::Health);
  EXPECT_TRUE(Value(std::optional<Kind>()).IsAbsent());
  EXPECT_EQ(Value::FromEnum(EnumInfo::Of<Kind>(), 2), Value(Kind::Health));
}

TEST(ValueTest, ObjectsAreHeldByReferenceAndExtractedByTheirOwnType) {
  auto widget = std::make_shared<valuetest::Widget>();
  const Value boxed(widget);
  EXPECT_EQ(boxed.Kind(), ValueKind::Object);
  EXPECT_TRUE(boxed.Is<std::shared_ptr<valuetest::Widget>>());
  EXPECT_FALSE(boxed.Is<std::shared_ptr<int>>());
  EXPECT_EQ(boxed.As<std::shared_ptr<valuetest::Widget>>(), widget);
  EXPECT_THROW(boxed.As<std::shared_ptr<int>>(), InvalidCastError);
  // The name is that of the object pointed to, not of the shared_ptr around it.
  EXPECT_EQ(boxed.ObjectTypeName(), "valuetest::Widget");
  EXPECT_EQ(boxed, Value(widget));
  // Two widgets with the same content are still different objects, so the boxed values differ.
  EXPECT_NE(boxed, Value(std::make_shared<valuetest::Widget>()));
}

TEST(ValueTest, EqualityNeedsTheSameKind) {
  struct Case {
    Value a;
    Value b;
    bool equal;
  };
  // By the floating-point rules NaN differs from itself, but two boxed NaNs must be equal. Dates
  // compare without their kind, so a Utc one equals an unmarked one with the same fields.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {Value(), Value(), true},
      {Value(1), Value(1), true},
      {Value(1), Value(int64_t{1}), false},
      {Value(1), Value(1.0), false},
      {Value("a"), Value("a"), true},
      {Value("a"), Value("A"), false},
      {Value(nan), Value(nan), true},
      {Value(DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)), Value(DateTime(2020, 1, 1)),
       true},
      {Value(Kind::Heat), Value(valuetest::Other::Heat), false},
      {Value(), Value(""), false},
  };
  for (const auto& c : cases) {
    // Comparing the result of == with the expected flag lets one table cover equal and unequal
    // pairs.
    EXPECT_EQ(c.a == c.b, c.equal)
        << c.a.ToString(Culture::Invariant()) << " / " << c.b.ToString(Culture::Invariant());
  }
}

}  // namespace
}  // namespace platform::core
