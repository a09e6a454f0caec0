#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// Orders texts that mix words and numbers as a person reads them: each text is cut into runs
// of decimal digits and runs of other characters, and the runs are compared pair by pair: two
// digit runs by their value at any length, two other runs in the culture's order, a digit run
// before another run. When all pairs are equal the text with fewer runs comes first; an absent
// text comes before any other. Item2 < Item10 < ItemA, Box < Box1. Stateless: one instance
// serves any number of threads.
class NaturalSortComparer {
 public:
  static const NaturalSortComparer& Instance();
  // Whether the run is made of decimal digits only (and not empty).
  static bool IsNumberChunk(std::string_view chunk);

  // Negative, zero or positive.
  int Compare(const std::optional<std::string>& x, const std::optional<std::string>& y) const;
  int operator()(const std::optional<std::string>& x, const std::optional<std::string>& y) const;
};

}  // namespace velkaro
