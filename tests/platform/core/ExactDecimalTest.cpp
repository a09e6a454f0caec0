/*
 * Compares decimal numbers by exact value, whether read from JSON text or taken from a double.
 * OfJsonNumber yields nothing for text outside the JSON grammar or with too large an exponent, and
 * OfDouble yields nothing for infinity and NaN. Equality ignores how a number is written, so 100
 * equals 1e2, but it does not forgive rounding. The double cases meet the text cases by parsing a
 * full decimal expansion and comparing the two results.
 */
#include "platform/core/ExactDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform::core {
namespace {

TEST(ExactDecimalTest, JsonNumbersAreEqualWhereTheirValuesAre) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Zero equals zero whatever its sign or exponent, even an exponent too long for a 64-bit
  // integer. The last pair differs by 385 yet rounds to the same double, 2^64, so a comparison
  // through double would wrongly call it equal.
  const Case cases[] = {
      {"100", "1e2", true},
      {"1E+2", "100.000", true},
      {"0.5", "5e-1", true},
      {"12.5", "125E-1", true},
      {"-7", "-7.0", true},
      {"-0", "0", true},
      {"-0.0e5", "0", true},
      {"0e99999999999999999999", "0", true},
      {"1", "-1", false},
      {"12", "21", false},
      {"100", "10", false},
      {"1e2", "1e3", false},
      {"0.1", "0.01", false},
      {"1", "1.0000000000000000000000001", false},
      {"18446744073709551615", "1.8446744073709552E19", false},
  };
  for (const Case& c : cases) {
    const std::optional<ExactDecimal> a = ExactDecimal::OfJsonNumber(c.a);
    const std::optional<ExactDecimal> b = ExactDecimal::OfJsonNumber(c.b);
    // Stops the test if either text fails to parse, since the comparison below dereferences both
    // results.
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    EXPECT_EQ(*a == *b, c.equal) << c.a << " " << c.b;
  }
}

TEST(ExactDecimalTest, ReadsOnlyJsonNumbers) {
  // The last text fits the JSON grammar and is refused for its exponent alone. With a zero in
  // front, as in the test above, an even longer exponent is accepted.
  for (const char* text : {"", "-", "01", "-01", "1.", ".5", "+1", "1e", "1e+", "0x10", "1 ", " 1",
                           "1.5.2", "Infinity", "NaN", "1e100000000000000000"}) {
    EXPECT_FALSE(ExactDecimal::OfJsonNumber(text)) << text;
  }
  // Magnitude is the power of ten of the first nonzero digit: 123 is 1.23e2, so 2, and 0.05 is
  // 5e-2, so -2. The 17 nines below start at 10^16, and 16 - 300 gives -284.
  EXPECT_EQ(ExactDecimal::OfJsonNumber("123")->Magnitude(), 2);
  EXPECT_EQ(ExactDecimal::OfJsonNumber("0.05")->Magnitude(), -2);
  EXPECT_EQ(ExactDecimal::OfJsonNumber("-1e-400")->Magnitude(), -400);
  EXPECT_EQ(ExactDecimal::OfJsonNumber("99999999999999999e-300")->Magnitude(), -284);
  EXPECT_TRUE(ExactDecimal::OfJsonNumber("-0.000")->IsZero());
}

// The decimals below are the doubles' exact values, worked out elsewhere.
TEST(ExactDecimalTest, ADoubleIsEveryDigitItHolds) {
  struct Case {
    double value;
    const char* exact;
  };
  // Beside plain values these cover the extremes of the type: the largest finite double, the
  // smallest subnormal and the largest subnormal, which have the longest expansions to get right.
  const Case cases[] = {
      {2.5, "2.5"},
      {-0.0, "0"},
      {0.1, "0.1000000000000000055511151231257827021181583404541015625"},
      {18446744073709551616.0, "18446744073709551616"},
      {std::numeric_limits<double>::max(),
       "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586"
       "3276687817154045895351438246423432132688946418276846754670353751698604991057655128207624549"
       "0090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738"
       "177180919299881250404026184124858368"},
      {std::numeric_limits<double>::denorm_min(),
       "4."
       "9406564584124654417656879286822137236505980261432476442558568250067550727020875186529983636"
       "1635992379796564695445717730926656710355939796398774796010781878126300713190311404527845817"
       "1678489821036887186360569987307230500063874091535649843873124733972731696151400317153853980"
       "7412623856559117102665855668676818703956031062493194527159149245532930545654440112748012970"
       "9999541931989409080416563324524757147869014726780159355238611550134803526493472019379026810"
       "7107491703332226844753335720832431936092382893458368060106011506169809753078342277318329247"
       "9049825247307763759272478746560847782037344696995336470179726777175851256605511991315048911"
       "0145103786273816725095583738973359899366480994116420570263709027924276754456522908753868250"
       "6419718265533447265625e-324"},
      {std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min(),
       "2."
       "2250738585072008890245868760858598876504231122409594654935248025624400092282356951787758888"
       "0375915526423097809504343120858773871583572918219930202943792242235598198275012420417889695"
       "7131179108226104397197960400045489739193807919893608152561311337614984204327175103362739154"
       "9782731594143828136275113838604094249464942286316695429105080201815926642134996606517803095"
       "0759130587198464239060686371020051087232827846788436319445158661350412234790147923695852083"
       "2159762106637540161373658304419360371477835530668283453563400507407304013560296804637591858"
       "3163124224521599262546494300836851861719422417646455137135420132217031370496583210154654068"
       "0353974179060225895030235019375197730309457631732108525072993050897615825191597207572324554"
       "34770912461317493580281734466552734375e-308"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExactDecimal::OfDouble(c.value), ExactDecimal::OfJsonNumber(c.exact)) << c.exact;
  }
  // The double written 0.1 is slightly more than a tenth, so it differs from the text 0.1.
  // Likewise 2^64 ends in 1616, while its 17-digit form stands for a number 384 larger.
  EXPECT_NE(ExactDecimal::OfDouble(0.1), ExactDecimal::OfJsonNumber("0.1"));
  EXPECT_NE(ExactDecimal::OfDouble(18446744073709551616.0),
            ExactDecimal::OfJsonNumber("1.8446744073709552E19"));
  EXPECT_FALSE(ExactDecimal::OfDouble(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(ExactDecimal::OfDouble(std::nan("")));
}

}  // namespace
}  // namespace platform::core
