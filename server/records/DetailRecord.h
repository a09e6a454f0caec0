#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "platform/json/RecordOptions.h"
#include "server/records/DetailKind.h"

namespace velkaro {

// The status details of an entity: two kinds with their flags, and a range of two values.
struct DetailRecord {
  int32_t Number1{};
  std::optional<platform::core::DateTime> Optional1{};
  std::optional<platform::core::DateTime> Optional2{};
  std::optional<int32_t> OptionalNumber1{};
  // The range's lower and upper end.
  std::optional<double> OptionalValue1{};
  std::optional<double> OptionalValue2{};
  // 1 to 3 are meaningful.
  int32_t KindA{};
  std::optional<platform::core::DateTime> Optional3{};
  std::optional<int32_t> OptionalNumber2{};
  DetailKind KindB{};
  bool FlagA{};
  // Belongs with KindA.
  bool FlagB{};
  // Belongs with KindB.
  bool FlagC{};
  std::optional<int32_t> OptionalNumber3{};
  std::optional<std::string> Ref1{};

  // The dates of the first and the second status; a status without a date is not shown.
  const std::optional<platform::core::DateTime>& FirstStatusDate() const;
  const std::optional<platform::core::DateTime>& SecondStatusDate() const;
  std::string RangeText() const;
  platform::core::Color KindAColor() const;
  platform::core::Color KindBColor() const;
  std::string KindBName() const;
  // Whether the two ends are equal; two missing ends are.
  std::string RangeMarker() const;
  std::string KindBLabel() const;
  std::string WarningText() const;
};

BOOST_DESCRIBE_STRUCT(DetailRecord, (),
                      (Number1, Optional1, Optional2, OptionalNumber1, OptionalValue1,
                       OptionalValue2, KindA, Optional3, OptionalNumber2, KindB, FlagA, FlagB,
                       FlagC, OptionalNumber3, Ref1))

// The dashboard finds an entity's details by its number.
inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<DetailRecord>) {
  return {.Members = {{"Number1", {.Indexed = true}}}};
}

}  // namespace velkaro
