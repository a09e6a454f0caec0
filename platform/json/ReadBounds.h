#pragma once

#include <cstddef>
#include <limits>

namespace platform::json {

// What a read may build of a text from elsewhere; beyond it the read fails with JsonBoundError.
// The text's size alone does not bound its values: "{}" is two bytes, the record it fills can
// be hundreds. By default nothing is bounded.
struct ReadBounds {
  // The elements of any one list.
  std::size_t MaxElements = std::numeric_limits<std::size_t>::max();
  // The room that the elements of all lists take together: so many bytes for each byte of the
  // text, beyond the allowance.
  std::size_t ElementBytesPerTextByte = std::numeric_limits<std::size_t>::max();
  std::size_t ElementBytesAllowance = 0;
};

}  // namespace platform::json
