#pragma once

#include <cstddef>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

// The room the floors' parser may read past the end of a text: a text it reads has at least this
// much capacity beyond its size.
inline constexpr std::size_t FloorPadding = 64;

// Whether this machine runs the floors, which are built for one instruction set (see the
// benchmarks' build): on x86-64, the x86-64-v3 level with carry-less multiplication. Only code
// built for the project's own target may call it, never a floor's own unit.
inline bool MachineRunsFloors() {
#if defined(__x86_64__)
  unsigned a = 0;
  unsigned b = 0;
  unsigned c = 0;
  unsigned d = 0;
  // SSE3, PCLMULQDQ, SSSE3, FMA, CMPXCHG16B, SSE4.1, SSE4.2, MOVBE, POPCNT, OSXSAVE, AVX, F16C.
  constexpr unsigned basic = 1u << 0 | 1u << 1 | 1u << 9 | 1u << 12 | 1u << 13 | 1u << 19 |
                             1u << 20 | 1u << 22 | 1u << 23 | 1u << 27 | 1u << 28 | 1u << 29;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & basic) != basic) return false;
  // BMI1, AVX2, BMI2.
  constexpr unsigned structured = 1u << 3 | 1u << 5 | 1u << 8;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d) || (b & structured) != structured) return false;
  // LAHF in 64-bit mode, LZCNT.
  constexpr unsigned extended = 1u << 0 | 1u << 5;
  if (!__get_cpuid(0x80000001, &a, &b, &c, &d) || (c & extended) != extended) return false;
  // The system saves the SSE and AVX registers.
  unsigned low = 0;
  unsigned high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 6u) == 6u;
#else
  return true;
#endif
}

// What a benchmark's label says when it leaves its floor out.
inline constexpr const char* FloorSkipped =
    "floor skipped: this machine lacks the instruction set it is built for";
