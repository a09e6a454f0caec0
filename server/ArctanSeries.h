#pragma once

#include "platform/core/BigInteger.h"

namespace velkaro {

// The partial sums of arctan(1/x) scaled by 10^digits, one at a time and only as far as asked:
// each term is 10^digits / (n * x^n), truncated, for n = 1, 3, 5, ..., added and subtracted in
// turn.
class ArctanSeries {
 public:
  // x of 0 is an ArgumentOutOfRangeError.
  ArctanSeries(unsigned long x, unsigned long digits);

  // The next partial sum: the first call gives the first term alone.
  const platform::core::BigInteger& Next();

 private:
  unsigned long x_;
  platform::core::BigInteger unity_;
  platform::core::BigInteger sum_;
  unsigned long n_ = 1;
  bool add_ = true;
};

}  // namespace velkaro
