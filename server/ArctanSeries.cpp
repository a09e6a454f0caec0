#include "server/ArctanSeries.h"

#include "platform/core/Error.h"

namespace velkaro {

using platform::core::BigInteger;

ArctanSeries::ArctanSeries(unsigned long x, unsigned long digits)
    : x_(x), unity_(platform::core::PowerOfTen(digits)) {
  if (x == 0) throw platform::core::ArgumentOutOfRangeError("x");
}

const BigInteger& ArctanSeries::Next() {
  // The power is taken afresh for every term: the benchmark measures this work.
  const BigInteger divisor = platform::core::Pow(BigInteger(x_), n_) * n_;
  const BigInteger term = platform::core::Divide(unity_, divisor);
  if (add_) {
    sum_ += term;
  } else {
    sum_ -= term;
  }
  add_ = !add_;
  n_ += 2;
  return sum_;
}

}  // namespace velkaro
