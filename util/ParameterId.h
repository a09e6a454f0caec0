#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// The numeric parameters kept in the parameter table; the member name is the name text of their
// rows, and the label the settings show.
enum class ParameterId : int32_t {
  DayCountLimit = 6000,
  DateAgeLimit = 6005,
  DayCountRangeLow = 6010,
  DayCountRangeHigh = 6011,
  ElapsedDaysLimit = 6015,
  Flag6020 = 6020,
  Value6021 = 6021,
  Value6022 = 6022,
  Value6023 = 6023,
  Value6024 = 6024,
  Value6025 = 6025,
  Value6026 = 6026,
  Value6027 = 6027,
  Value6028 = 6028,
  Flag6029 = 6029,
  Flag6030 = 6030,
  Value6500 = 6500,
  Flag6501 = 6501,
  Value6502 = 6502,
  TrendOffset = 6600,
  TrendScale = 6601,
  Value7000 = 7000,
};
BOOST_DESCRIBE_ENUM(ParameterId, DayCountLimit, DateAgeLimit, DayCountRangeLow, DayCountRangeHigh,
                    ElapsedDaysLimit, Flag6020, Value6021, Value6022, Value6023, Value6024,
                    Value6025, Value6026, Value6027, Value6028, Flag6029, Flag6030, Value6500,
                    Flag6501, Value6502, TrendOffset, TrendScale, Value7000)

}  // namespace velkaro
