#include "platform/core/Truncate.h"

#include "platform/core/Error.h"

namespace platform::core {

int32_t TruncateToInt32(double value) {
  // Exclusive bounds: everything strictly between them truncates into range.
  if (!(value > -2147483649.0 && value < 2147483648.0)) {
    throw OverflowError("Value was either too large or too small for an Int32.");
  }
  return static_cast<int32_t>(value);
}

int64_t TruncateToInt64(double value) {
  // -2^63 is exact as a double and in range; 2^63 is the first double beyond it.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) {
    throw OverflowError("Value was either too large or too small for an Int64.");
  }
  return static_cast<int64_t>(value);
}

}  // namespace platform::core
