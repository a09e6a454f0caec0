#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform::core {

// Whole-number part of a double, toward zero (-1.5 gives -1). NaN, infinities and values whose
// whole part does not fit throw OverflowError instead of leaving the result undefined.
int32_t TruncateToInt32(double value);
int64_t TruncateToInt64(double value);

// A whole number moved into the 32-bit range, never wrapped: below it the least, above it the
// greatest value.
constexpr int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace platform::core
