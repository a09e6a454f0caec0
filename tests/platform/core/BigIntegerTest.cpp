/*
 * Checks powers, truncating division and mixed arithmetic on BigInteger, first together by
 * computing pi with Machin's formula, then one by one on small and very large numbers.
 */
#include "platform/core/BigInteger.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

// The i-th partial sum of arctan(1/x) scaled by 10^digits, as the benchmark computes it.
BigInteger ArctanPartialSum(unsigned long x, unsigned long digits, int index) {
  // Fixed-point arithmetic: each term is 10^digits / (n * x^n) for odd n, added and subtracted in
  // turn. With x = 5 and digits = 3 the terms are 200, 2 and then 0, which gives 198 for
  // arctan(0.2) = 0.197. The index is inclusive, so 2000 runs up to n = 4001.
  const BigInteger unity = PowerOfTen(digits);
  BigInteger sum = 0;
  bool add = true;
  for (unsigned long n = 1, i = 0; i <= static_cast<unsigned long>(index); ++i, n += 2) {
    const BigInteger term = Divide(unity, n * Pow(x, n));
    if (add) {
      sum += term;
    } else {
      sum -= term;
    }
    add = !add;
  }
  return sum;
}

TEST(BigIntegerTest, MachinFormulaGivesPiToAHundredDigits) {
  const BigInteger pi = 16 * ArctanPartialSum(5, 100, 2000) - 4 * ArctanPartialSum(239, 100, 2000);
  // The truncated terms leave the last three digits off; the rest are those of pi.
  EXPECT_EQ(
      ToString(pi),
      "31415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253"
      "421170712");
}

TEST(BigIntegerTest, PowersAndTheirSizes) {
  EXPECT_EQ(ToString(PowerOfTen(0)), "1");
  EXPECT_EQ(ToString(PowerOfTen(100)), "1" + std::string(100, '0'));
  EXPECT_EQ(ToString(Pow(5, 3)), "125");
  EXPECT_EQ(ToString(Pow(-2, 3)), "-8");
  EXPECT_EQ(Pow(7, 0), 1);
  // The largest power that the pi test reaches.
  const std::string large = ToString(Pow(239, 4001));
  EXPECT_EQ(large.size(), 9516u);
  EXPECT_EQ(large.substr(0, 12), "933257939959");
  EXPECT_EQ(large.substr(large.size() - 6), "760239");
}

TEST(BigIntegerTest, DivisionTruncatesTowardZero) {
  struct Case {
    // Rounding down would give -4 for -7 / 2; truncation gives -3.
    long dividend;
    long divisor;
    long quotient;
  } cases[] = {{7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {1, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dividend) + " / " + std::to_string(c.divisor));
    EXPECT_EQ(Divide(c.dividend, c.divisor), c.quotient);
  }
  EXPECT_EQ(Divide(PowerOfTen(100), 5 * Pow(5, 5)), Divide(PowerOfTen(100), 15625));
}

TEST(BigIntegerTest, DivisionByZeroIsAnError) {
  EXPECT_THROW(Divide(PowerOfTen(10), 0), DivideByZeroError);
}

TEST(BigIntegerTest, ArithmeticWithSmallIntegers) {
  const BigInteger big = PowerOfTen(30);
  EXPECT_EQ(ToString(big * 16 - 4), "15999999999999999999999999999996");
  EXPECT_EQ(ToString(-(big + 1)), "-1000000000000000000000000000001");
  // Falls from 10^30 through zero to -1, so the sign must follow.
  EXPECT_LT(big - big - 1, 0);
}

}  // namespace
}  // namespace platform::core
