#pragma once

#include <cstdint>

namespace platform::core {

// Whole-number part of a double, toward zero (-1.5 gives -1). NaN, infinities and values whose
// whole part does not fit throw OverflowError instead of leaving the result undefined.
int32_t TruncateToInt32(double value);
int64_t TruncateToInt64(double value);

}  // namespace platform::core
