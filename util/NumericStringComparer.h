#pragma once

#include <optional>
#include <string>

namespace velkaro {

// Orders keys that are mostly whole numbers: texts that read as 32-bit whole numbers in the
// current culture (white space around and a leading sign allowed) come first, in numeric order
// (9 before 10); all other texts follow, absent first, then in the culture's order.
class NumericStringComparer {
 public:
  // Negative, zero or positive.
  int Compare(const std::optional<std::string>& x, const std::optional<std::string>& y) const;
  int operator()(const std::optional<std::string>& x, const std::optional<std::string>& y) const;
};

}  // namespace velkaro
