#pragma once

#include <cstdint>
#include <random>

namespace velkaro::devserver {

// The random numbers of the generated data. Only the engine's raw output is used, which the
// standard fixes, so the same seed gives the same data with any library.
class FixtureRandom {
 public:
  explicit FixtureRandom(uint64_t seed) : engine_(seed) {}

  // 0 to bound - 1.
  int64_t Below(int64_t bound);
  bool Chance(int percent) { return Below(100) < percent; }
  // 0 up to 1.
  double Unit();

  // A number that depends on its three inputs alone: the values of series that are made for
  // any window.
  static uint64_t Mix(uint64_t a, uint64_t b, uint64_t c);
  // Mix as 0 up to 1.
  static double UnitOf(uint64_t a, uint64_t b, uint64_t c);

 private:
  std::mt19937_64 engine_;
};

}  // namespace velkaro::devserver
