#pragma once

#include <algorithm>
#include <cmath>

namespace platform::ui {

// A measuring constraint less what padding or margins take: never below 0, and an unbounded
// constraint stays unbounded.
inline double ConstraintLess(double constraint, double amount) {
  return std::isfinite(constraint) ? std::max(0.0, constraint - amount) : constraint;
}

}  // namespace platform::ui
