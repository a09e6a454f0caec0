/*
 * Checks that a boxed whole number is handed out as a narrower type only when it fits, and that a
 * misfit raises an overflow error instead of losing bits. A table of cases drives the conversion
 * functions directly, then a probe element shows the same rule through a property, first set by
 * hand and then bound to a view model.
 */
#include "platform/ui/PropertyBoxing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/ui/Binding.h"
#include "platform/ui/NamedObjects.h"
#include "tests/platform/ui/FakeViewModel.h"
#include "tests/platform/ui/Probe.h"

namespace platform::ui {
namespace {

// One row of the table. The target type is hidden behind two plain function pointers, so rows for
// different types can share one vector.
struct WholeNumberCase {
  std::string name;
  core::Value boxed;
  // The number boxed again as the target type; none when it does not fit.
  std::optional<core::Value> unboxed;
  bool (*canUnbox)(const core::Value&);
  core::Value (*roundTrip)(const core::Value&);
};

// Builds a row for T. The lambda captures nothing, which is what lets it convert to the function
// pointer; it unboxes as T and boxes the result again, so values can be compared without knowing
// T.
template <class T>
WholeNumberCase Case(std::string name, core::Value boxed, std::optional<core::Value> unboxed) {
  return {std::move(name), std::move(boxed), std::move(unboxed), &ui::CanUnbox<T>,
          [](const core::Value& value) { return ui::Box(ui::Unbox<T>(value)); }};
}

TEST(PropertyBoxingTest, WholeNumbersOutsideTheTargetRangeOverflowInsteadOfTruncating) {
  constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
  constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();
  // Rows sit on and just past the limits: int8_t holds -128 to 127, so 127 passes and 128 must
  // fail. The uint32_t maximum is expected back as an int64_t, since 4,294,967,295 is too large
  // for int32_t.
  const std::vector<WholeNumberCase> cases{
      Case<int8_t>("int8 max", core::Value(127), core::Value(127)),
      Case<int8_t>("int8 min", core::Value(-128), core::Value(-128)),
      Case<int8_t>("int8 above", core::Value(128), std::nullopt),
      Case<int8_t>("int8 below", core::Value(-129), std::nullopt),
      Case<uint8_t>("uint8 above", core::Value(256), std::nullopt),
      Case<uint16_t>("uint16 negative", core::Value(-1), std::nullopt),
      Case<int32_t>("int32 from int64 in range", core::Value(int64_t{-2'147'483'648}),
                    core::Value(int32_t{-2'147'483'648})),
      Case<int32_t>("int32 from int64 above", core::Value(int64_t{2'147'483'648}), std::nullopt),
      Case<int>("int from 2^40", core::Value(int64_t{1} << 40), std::nullopt),
      Case<uint32_t>("uint32 max", core::Value(int64_t{4'294'967'295}),
                     core::Value(int64_t{4'294'967'295})),
      Case<uint32_t>("uint32 above", core::Value(int64_t{4'294'967'296}), std::nullopt),
      Case<uint64_t>("uint64 from int64 max", core::Value(int64Max), core::Value(int64Max)),
      Case<uint64_t>("uint64 negative", core::Value(int64_t{-1}), std::nullopt),
      Case<int64_t>("int64 min", core::Value(int64Min), core::Value(int64Min)),
      Case<std::optional<int8_t>>("optional int8 above", core::Value(300), std::nullopt),
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The query and the conversion must agree: a row without an expected value has to answer false
    // here and throw below.
    EXPECT_EQ(row.canUnbox(row.boxed), row.unboxed.has_value());
    if (row.unboxed) {
      EXPECT_EQ(row.roundTrip(row.boxed), *row.unboxed);
    } else {
      EXPECT_THROW(row.roundTrip(row.boxed), core::OverflowError);
    }
  }
}

TEST(PropertyBoxingTest, WholeNumberThatDoesNotFitThePropertyIsRefused) {
  auto probe = std::make_shared<testing::Probe>();
  EXPECT_THROW(probe->SetValue(testing::Probe::CountProperty, core::Value(int64_t{1} << 40)),
               core::OverflowError);
  // The refused value, 2^40, leaves the property at its default.
  EXPECT_EQ(probe->Count(), 0);

  // Bound, it is a conversion failure for the binding, not an error out of the source's change.
  auto vm = std::make_shared<testing::FakeViewModel>();
  vm->Set("Count", 5);
  RegisterNamedType<testing::FakeViewModel>();
  probe->SetBindingContext(vm);
  probe->SetBinding(testing::Probe::CountProperty, Binding{"Count"});
  EXPECT_EQ(probe->Count(), 5);
  EXPECT_NO_THROW(vm->Set("Count", core::Value(int64_t{1} << 40)));
  // The same number that threw from SetValue is dropped by the binding, and the last good value,
  // 5, stays.
  EXPECT_EQ(probe->Count(), 5);
}

}  // namespace
}  // namespace platform::ui
