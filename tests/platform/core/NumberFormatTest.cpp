/*
 * Covers turning numbers into text and back under a given culture. FormatNumber takes an empty
 * format for the default form, a letter with an optional digit count, or a custom pattern, and
 * throws FormatError for what it does not accept. The TryParse functions return an empty optional
 * instead of throwing. The last test joins both directions: the default form has to read back as
 * the very same double.
 */
#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Error.h"
#include "platform/core/NumberParse.h"
#include "tests/platform/core/CultureTestSupport.h"

namespace platform::core {
namespace {

using testing::Inv;
const Culture& De() { return Culture::Get("de"); }

struct DoubleCase {
  double value;
  const char* format;
  const char* expected;
};

TEST(NumberFormatTest, DoubleDefaultFormIsShortestRoundTrip) {
  // The default form stays plain for 0.00001 and for the 15 digits of 123456789012345, and changes
  // to an exponent of at least two digits at 1E-06 and 1E+15.
  const DoubleCase cases[] = {
      {0.0, "", "0"},
      {-0.0, "", "-0"},
      {12.5, "", "12.5"},
      {-12.5, "", "-12.5"},
      {0.1 + 0.2, "", "0.30000000000000004"},
      {1.0 / 3.0, "", "0.3333333333333333"},
      {100.0, "", "100"},
      {123456789012345.0, "", "123456789012345"},
      {1e15, "", "1E+15"},
      {1.5e20, "", "1.5E+20"},
      {0.00001, "", "0.00001"},
      {0.000001, "", "1E-06"},
      {-2.5e-7, "", "-2.5E-07"},
      {1.7976931348623157e308, "", "1.7976931348623157E+308"},
      {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
      {std::numeric_limits<double>::infinity(), "", "Infinity"},
      {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
      {12.5, "G", "12.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, Inv()), c.expected) << c.value;
  }
  EXPECT_EQ(FormatNumber(12.5, "", De()), "12,5");
}

TEST(NumberFormatTest, StandardSpecifiersRoundHalfAwayFromZero) {
  // Rounding works on the decimal digits, not on the binary value: the double for 2.675 lies just
  // below it, yet F2 gives 2.68. A result that rounds to zero loses its minus sign, and a carry
  // may add a digit, as in 999.996 to 1000.00. N and F without a number mean two decimals.
  const DoubleCase cases[] = {
      {1234.5678, "N", "1,234.57"},
      {1234.5678, "N0", "1,235"},
      {-1234.5, "N1", "-1,234.5"},
      {0.125, "F2", "0.13"},
      {2.5, "F0", "3"},
      {-2.5, "F0", "-3"},
      {2.675, "F2", "2.68"},
      {-0.001, "F2", "0.00"},
      {999.996, "F2", "1000.00"},
      {1234567.0, "N2", "1,234,567.00"},
      {0.5, "N", "0.50"},
      {12.0, "F", "12.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, Inv()), c.expected) << c.value << " " << c.format;
  }
  EXPECT_EQ(FormatNumber(1234.5678, "N2", De()), "1.234,57");
  EXPECT_EQ(FormatNumber(1234.5678, "N2", Culture::Get("de-CH")), "1\u2019234.57");
}

TEST(NumberFormatTest, IntegerSpecifiers) {
  struct Case {
    int64_t value;
    const char* format;
    const char* expected;
  };
  // The number after D or X is a minimum digit count: the sign is not included in it, and 4096
  // under X2 keeps all four digits of 1000. The smallest int64 is listed because its absolute
  // value does not fit the type.
  const Case cases[] = {
      {42, "", "42"},
      {-42, "", "-42"},
      {42, "D5", "00042"},
      {-42, "D5", "-00042"},
      {255, "X", "FF"},
      {255, "x", "ff"},
      {10, "x2", "0a"},
      {4096, "X2", "1000"},
      {1234567, "N0", "1,234,567"},
      {12, "F1", "12.0"},
      {0, "D", "0"},
      {std::numeric_limits<int64_t>::min(), "", "-9223372036854775808"},
      {-1, "X", "FFFFFFFFFFFFFFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, Inv()), c.expected) << c.value << " " << c.format;
  }
  // Hexadecimal of a negative number is the two's complement of its own width.
  EXPECT_EQ(FormatNumber(int32_t{-1}, "X", Inv()), "FFFFFFFF");
  // 2^32 - 255 is 0xFFFFFF01. The int32_t matters, as an int64_t would give sixteen digits.
  EXPECT_EQ(FormatNumber(int32_t{-255}, "x", Inv()), "ffffff01");
}

TEST(NumberFormatTest, CustomPatterns) {
  // A 0 forces a digit and a # shows one only where needed, so 0.0 under "#" is empty. Each comma
  // after the last digit place divides by 1000: 1500 under "#,##0," becomes 1.5 and rounds to 2. A
  // bare % multiplies by 100, but a quoted one is plain text, so 95 stays 95. Semicolons separate
  // the sections for positive, negative and zero values, and the negative section replaces the
  // minus sign.
  const DoubleCase cases[] = {
      {12.345, "0.0", "12.3"},
      {12.35, "0.0", "12.4"},
      {5.0, "0.##", "5"},
      {5.1, "0.##", "5.1"},
      {0.5, "#.##", ".5"},
      {0.0, "#", ""},
      {0.0, "0", "0"},
      {7.0, "000", "007"},
      {1234.0, "00", "1234"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {12.0, "#,##0", "12"},
      {0.256, "0%", "26%"},
      {0.256, "0.0 %", "25.6 %"},
      {1234567.0, "0,,", "1"},
      {1500.0, "#,##0,", "2"},
      {42.0, "0 'kg'", "42 kg"},
      {42.0, "\\#0", "#42"},
      {42.5, "0.0\" h\"", "42.5 h"},
      {-42.0, "0.0", "-42.0"},
      {-42.0, "0;(0)", "(42)"},
      {0.0, "0;(0);zero", "zero"},
      {3.0, "0;(0);zero", "3"},
      {-0.04, "0.0", "0.0"},
      {95.0, "0' %'", "95 %"},
      {1.5, "00.00", "01.50"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, Inv()), c.expected) << c.value << " " << c.format;
  }
  EXPECT_EQ(FormatNumber(1234.5, "#,##0.00", De()), "1.234,50");
  EXPECT_EQ(FormatNumber(int32_t{1234567}, "#,##0", Inv()), "1,234,567");
  EXPECT_EQ(FormatNumber(int32_t{5}, "0.00", Inv()), "5.00");
}

TEST(NumberFormatTest, UnknownOrMisappliedSpecifiersAreFormatErrors) {
  // D and X are for integers only, so a double is refused even though the same formats work above.
  EXPECT_THROW(FormatNumber(1.5, "D2", Inv()), FormatError);
  EXPECT_THROW(FormatNumber(1.5, "X", Inv()), FormatError);
  EXPECT_THROW(FormatNumber(1, "Q", Inv()), FormatError);
  EXPECT_THROW(FormatNumber(1.5, "G5", Inv()), FormatError);
}

TEST(NumberParseTest, Int32AllowsWhiteSpaceAndOneLeadingSignOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  // An expected {} means no result. The two limits of int32_t are read and the numbers one past
  // them refused, not wrapped; group separators are refused too.
  const Case cases[] = {
      {"42", 42},
      {"  -5 ", -5},
      {"+7", 7},
      {"\t10\n", 10},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"-2147483649", {}},
      {"1 2", {}},
      {"", {}},
      {"-", {}},
      {"5-", {}},
      {"1.0", {}},
      {"1,000", {}},
      {"--1", {}},
      {"0x10", {}},
      {"A", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryParseInt32(c.text, Inv()), c.expected) << c.text;
  }
}

TEST(NumberParseTest, Int64ReportsRunsThatDoNotFit) {
  EXPECT_EQ(TryParseInt64("123456789012345678", Inv()), 123456789012345678);
  EXPECT_EQ(TryParseInt64("9223372036854775807", Inv()), INT64_MAX);
  EXPECT_EQ(TryParseInt64("-9223372036854775808", Inv()), INT64_MIN);
  EXPECT_EQ(TryParseInt64("9223372036854775808", Inv()), std::nullopt);
  // Length alone must not decide overflow: leading zeros make this run longer than any int64_t,
  // yet its value is 1.
  EXPECT_EQ(TryParseInt64("00000000000000000000000001", Inv()), 1);
  EXPECT_EQ(TryParseInt64("99999999999999999999", Inv()), std::nullopt);
}

TEST(NumberParseTest, DoubleReadsTheCulturesDecimalSeparator) {
  EXPECT_EQ(TryParseDouble("12.5", Inv()), 12.5);
  EXPECT_EQ(TryParseDouble(" -0.25 ", Inv()), -0.25);
  EXPECT_EQ(TryParseDouble("1E+15", Inv()), 1e15);
  EXPECT_EQ(TryParseDouble("2.5e-7", Inv()), 2.5e-7);
  EXPECT_EQ(TryParseDouble(".5", Inv()), 0.5);
  EXPECT_EQ(TryParseDouble("12,5", De()), 12.5);
  // The point is not the German decimal separator, and it is refused rather than skipped as a
  // group mark, which would give 125.
  EXPECT_EQ(TryParseDouble("12.5", De()), std::nullopt);
  EXPECT_EQ(TryParseDouble("0.30000000000000004", Inv()), 0.1 + 0.2);
  EXPECT_TRUE(std::isnan(*TryParseDouble("NaN", Inv())));
  EXPECT_EQ(TryParseDouble("-Infinity", Inv()), -std::numeric_limits<double>::infinity());
  // The names are case-sensitive, so "nan" and "inf" fail where "NaN" and "Infinity" are read.
  // 1e400 is beyond double and gives no result instead of infinity.
  for (const char* text : {"", "abc", "1.2.3", "1e", "inf", "nan", "1,000.5", "1e400", "--1"}) {
    EXPECT_EQ(TryParseDouble(text, Inv()), std::nullopt) << text;
  }
}

TEST(NumberParseTest, DefaultFormReadsBackExactly) {
  for (double value : {-0.0, 0.1, 1.0 / 3.0, 123456.789, 1e-7, 6.02214076e23, -4.9e-324}) {
    const auto back = TryParseDouble(FormatNumber(value, "", Inv()), Inv());
    ASSERT_TRUE(back.has_value()) << value;
    EXPECT_EQ(*back, value);
    // -0.0 == 0.0 holds, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(*back), std::signbit(value));
    EXPECT_EQ(TryParseDouble(FormatNumber(value, "", De()), De()), value);
  }
}

}  // namespace
}  // namespace platform::core
