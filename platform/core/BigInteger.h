#pragma once

#include <gmpxx.h>

#include <string>

namespace platform::core {

// Arbitrary-precision integers; the arithmetic operators are GMP's own.
using BigInteger = mpz_class;

// base raised to exponent.
BigInteger Pow(const BigInteger& base, unsigned long exponent);
// 10 raised to exponent.
BigInteger PowerOfTen(unsigned long exponent);
// The quotient truncated toward zero. Throws DivideByZeroError for a zero divisor, where the
// plain operator would end the process.
BigInteger Divide(const BigInteger& dividend, const BigInteger& divisor);
// Decimal digits with a leading '-' when negative.
std::string ToString(const BigInteger& value);

}  // namespace platform::core
