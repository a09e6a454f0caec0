// The device benchmark's computation, pi to 100 digits from 2001 terms of each of Machin's two
// arctangent series, through the service's own code and as a plain loop on GMP's integers that
// also takes each power afresh. The ratio of the two times (plain / service) is printed as
// "ratio"; the service's lazy series aim to stay at or above 0.8.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <chrono>

#include "server/BackgroundBenchmarkService.h"

namespace {

constexpr unsigned long kDigits = 100;
constexpr unsigned long kIndex = 2000;

mpz_class PlainArctan(unsigned long x, const mpz_class& unity) {
  mpz_class sum = 0;
  bool add = true;
  for (unsigned long n = 1; n <= 2 * kIndex + 1; n += 2) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), x, n);
    const mpz_class term = unity / (power * n);
    if (add) {
      sum += term;
    } else {
      sum -= term;
    }
    add = !add;
  }
  return sum;
}

mpz_class PlainPi() {
  mpz_class unity;
  mpz_ui_pow_ui(unity.get_mpz_t(), 10, kDigits);
  return 16 * PlainArctan(5, unity) - 4 * PlainArctan(239, unity);
}

double Milliseconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

void BM_ComputePi(benchmark::State& state) {
  if (PlainPi() != velkaro::BackgroundBenchmarkService::ComputePi(kDigits, kIndex)) {
    state.SkipWithError("the two computations differ");
    return;
  }
  double plainMs = 0;
  double serviceMs = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlainPi());
    plainMs += Milliseconds(std::chrono::steady_clock::now() - begin);

    begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(velkaro::BackgroundBenchmarkService::ComputePi(kDigits, kIndex));
    serviceMs += Milliseconds(std::chrono::steady_clock::now() - begin);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plainMs / iterations;
  state.counters["service_ms"] = serviceMs / iterations;
  state.counters["ratio"] = plainMs / serviceMs;
}
BENCHMARK(BM_ComputePi)->Unit(benchmark::kMillisecond);

}  // namespace
