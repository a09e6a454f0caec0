/*
 * Pins down the converter that turns integer values into enum members of a requested target type.
 * A table covers the accepted inputs, including absent values and numbers without a named member,
 * and a second test covers the inputs, targets and direction that must throw.
 */
#include "pages/views/EnumNumberConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pages/views/FieldKind.h"
#include "pages/views/StatusSelection.h"
#include "platform/core/Error.h"

namespace velkaro::test {
namespace {

using platform::core::Value;

// A new converter serves each call, so no case can depend on an earlier one.
Value Convert(const Value& value, std::type_index target) {
  return EnumNumberConverter().Convert(value, target, {}, platform::core::Culture::Invariant());
}

TEST(EnumNumberConverterTest, NumbersBecomeMembersOfTheTargetType) {
  const struct {
    Value Number;
    std::type_index Target;
    Value Expected;
  } cases[] = {
      {Value(int32_t{3}), typeid(FieldKind), Value(FieldKind::ReferenceDate)},
      {Value(int64_t{8}), typeid(FieldKind), Value(FieldKind::DaysRemaining)},
      {Value(int32_t{0}), typeid(FieldKind), Value(FieldKind::None)},
      {Value(int32_t{2}), typeid(StatusSelection), Value(StatusSelection::FirstStatus)},
      // The view reports a kind it does not know; the converter passes it on.
      {Value(int32_t{9}), typeid(FieldKind), Value(static_cast<FieldKind>(9))},
      {Value(int32_t{-1}), typeid(FieldKind), Value(static_cast<FieldKind>(-1))},
      {Value(), typeid(FieldKind), Value()},
      {Value(StatusSelection::SecondStatus), typeid(StatusSelection),
       Value(StatusSelection::SecondStatus)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Number.ToString());
    const Value converted = Convert(c.Number, c.Target);
    EXPECT_EQ(converted, c.Expected);
    // An absent value has no enum type to ask for, so the type is checked only where a member is
    // expected.
    if (!c.Expected.IsAbsent()) {
      EXPECT_EQ(converted.EnumType()->Type(), c.Target);
    }
  }
}

// A floating-point 2.0 is refused although it is a whole number, and a member of one enum is not
// converted to another. An integer fails as well when the target is no enum. The conversion is
// one-way, so ConvertBack throws for a valid member too.
TEST(EnumNumberConverterTest, OtherValuesAndTargetsFail) {
  EXPECT_THROW(Convert(Value(std::string("3")), typeid(FieldKind)),
               platform::core::InvalidCastError);
  EXPECT_THROW(Convert(Value(2.0), typeid(FieldKind)), platform::core::InvalidCastError);
  EXPECT_THROW(Convert(Value(StatusSelection::Auto), typeid(FieldKind)),
               platform::core::InvalidCastError);
  EXPECT_THROW(Convert(Value(int32_t{3}), typeid(int32_t)), platform::core::InvalidCastError);
  EXPECT_THROW(EnumNumberConverter().ConvertBack(Value(FieldKind::State), typeid(int32_t), {},
                                                 platform::core::Culture::Invariant()),
               platform::core::NotImplementedError);
}

}  // namespace
}  // namespace velkaro::test
