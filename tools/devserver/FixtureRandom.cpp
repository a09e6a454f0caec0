/*
 * Makes bounded integers and fractions from 64-bit words, taken either from the seeded engine,
 * where the order of calls matters, or from a stateless hash.
 */
#include "tools/devserver/FixtureRandom.h"

namespace velkaro::devserver {
namespace {

uint64_t SplitMix(uint64_t value) {
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so rounding cannot reach 1.
double ToUnit(uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

}  // namespace

int64_t FixtureRandom::Below(int64_t bound) {
  // A bound of 1 or less gives 0 without advancing the engine.
  return bound <= 1 ? 0 : static_cast<int64_t>(engine_() % static_cast<uint64_t>(bound));
}

double FixtureRandom::Unit() { return ToUnit(engine_()); }

uint64_t FixtureRandom::Mix(uint64_t a, uint64_t b, uint64_t c) {
  return SplitMix(SplitMix(SplitMix(a) ^ b) ^ c);
}

double FixtureRandom::UnitOf(uint64_t a, uint64_t b, uint64_t c) { return ToUnit(Mix(a, b, c)); }

}  // namespace velkaro::devserver
