#pragma once

#include <string_view>

namespace platform::core {

// The current culture's text ordering, the same on every machine: texts compare by their
// case-folded code points first, then a small letter comes before its capital, then by code
// points. So "a" < "B", "A" < "b", "a" < "A" and digits come before letters.
class Collation {
 public:
  // Negative, zero or positive.
  static int Compare(std::string_view a, std::string_view b);
  // Simple case folding of Latin, Greek and Cyrillic letters; other code points are their own.
  static char32_t Fold(char32_t codePoint);
};

}  // namespace platform::core
