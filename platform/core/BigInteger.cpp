/*
 * Wraps GMP's C functions, each writing into a fresh result, so the arguments stay unchanged.
 */
#include "platform/core/BigInteger.h"

#include "platform/core/Error.h"

namespace platform::core {

BigInteger Pow(const BigInteger& base, unsigned long exponent) {
  BigInteger result;
  mpz_pow_ui(result.get_mpz_t(), base.get_mpz_t(), exponent);
  return result;
}

BigInteger PowerOfTen(unsigned long exponent) {
  BigInteger result;
  mpz_ui_pow_ui(result.get_mpz_t(), 10, exponent);
  return result;
}

BigInteger Divide(const BigInteger& dividend, const BigInteger& divisor) {
  // Checked first, because GMP does not report a zero divisor by an exception.
  if (divisor == 0) throw DivideByZeroError();
  BigInteger quotient;
  // Truncation drops the fraction: -7 divided by 2 gives -3, not -4.
  mpz_tdiv_q(quotient.get_mpz_t(), dividend.get_mpz_t(), divisor.get_mpz_t());
  return quotient;
}

std::string ToString(const BigInteger& value) { return value.get_str(10); }

}  // namespace platform::core
