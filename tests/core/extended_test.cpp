// Exact 80-bit arithmetic: rounding rules, and agreement with the x87 where
// the host has one.
#include "lens/extended.h"

#include <cfloat>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "lens/magnification.h"

namespace vz {
namespace {

// The value is mantissa * 2^exponent, with the mantissa's top bit set. For 1/3, 2^65 / 3 ends in
// .67 and rounds up to the mantissa ending in AB. For 1/4, 2^63 * 2^-65 = 2^-2, with nothing to
// round.
TEST(Extended, ReciprocalIsNearestAndNormalised) {
  // 1/3 = 0.0101..b: the 64-bit mantissa 0xAAAA...AAAB after rounding up.
  const Extended third = Extended::Reciprocal(3);
  EXPECT_EQ(third.Mantissa(), 0xAAAAAAAAAAAAAAABull);
  EXPECT_EQ(third.Exponent(), -65);
  // Powers of two are exact.
  EXPECT_EQ(Extended::Reciprocal(4).Mantissa(), 1ull << 63);
  EXPECT_EQ(Extended::Reciprocal(4).Exponent(), -65);
}

TEST(Extended, RoundToIntTiesToEven) {
  const struct {
    std::int64_t numerator;
    int halves;  // value = numerator / 2
    std::int64_t expected;
  } cases[] = {
      {203, 2, 102},    // 101.5 -> 102
      {2073, 2, 1036},  // 1036.5 -> 1036
      {-203, 2, -102},  // -101.5 -> -102
      {5, 2, 2},        // 2.5 -> 2
      {7, 2, 4},        // 3.5 -> 4
      {-1, 2, 0},       // -0.5 -> 0
      {1, 2, 0},        // 0.5 -> 0
  };
  for (const auto& c : cases) {
    // Multiplying by the reciprocal of 2 is exact, so each odd numerator gives a true tie, not a
    // value slightly to one side of it.
    const Extended v = Extended::FromInt(c.numerator) * Extended::Reciprocal(2);
    EXPECT_EQ(v.RoundToInt(), c.expected) << c.numerator << "/2";
  }
  EXPECT_EQ((Extended::FromInt(10) * Extended::Reciprocal(3)).RoundToInt(), 3);
  // -6.67 goes to -7: rounding is to the nearest integer, not toward zero.
  EXPECT_EQ((Extended::FromInt(-20) * Extended::Reciprocal(3)).RoundToInt(), -7);
}

// Fifteen significant digits, with trailing zeros and a bare point dropped. In the last case
// 999999999999999.999 rounds up to 10^15, which is written out in full although it has sixteen
// digits.
TEST(Extended, FormatGeneralFifteenDigits) {
  EXPECT_EQ(Extended::FromInt(1).FormatGeneral(15), "1");
  EXPECT_EQ(Extended::FromInt(-12).FormatGeneral(15), "-12");
  EXPECT_EQ(Extended().FormatGeneral(15), "0");
  EXPECT_EQ((Extended::FromInt(1) * Extended::Reciprocal(4)).FormatGeneral(15), "0.25");
  EXPECT_EQ(Extended::Reciprocal(3).FormatGeneral(15), "0.333333333333333");
  EXPECT_EQ((Extended::FromInt(2) * Extended::Reciprocal(3)).FormatGeneral(15), "0.666666666666667");
  // Rounding that carries through every digit.
  EXPECT_EQ((Extended::FromInt(999999999999999999) * Extended::Reciprocal(1000)).FormatGeneral(15),
            "1000000000000000");
}

#if defined(__x86_64__) || defined(__i386__)
#if LDBL_MANT_DIG == 64
// The emulation against the x87 itself (round to nearest, 64-bit precision).
TEST(Extended, AgreesWithX87) {
  // The fixed seed makes a failing run repeatable.
  std::mt19937 random(12345);
  // The divisor starts at 1, which keeps zero out of the reciprocal.
  std::uniform_int_distribution<int> extent(1, 4000), position(-32768, 32767), divisor(1, 100000);
  for (int i = 0; i < 200000; ++i) {
    const int n = divisor(random), e = extent(random), p = position(random);
    // volatile forces each intermediate result to be stored and read back, so the comparison uses
    // the rounded 80-bit value.
    const volatile long double reciprocal = 1.0L / n;
    const Extended r = Extended::Reciprocal(std::uint32_t(n));
    ASSERT_EQ(r.ToLongDouble(), reciprocal) << n;
    // Every product is rounded, so the order counts: extent times reciprocal first, then position.
    // Both sides follow it, and checking after each step shows which operation first differs.
    const volatile long double scale = (long double)e * reciprocal;
    const Extended s = Extended::FromInt(e) * r;
    ASSERT_EQ(s.ToLongDouble(), scale);
    const volatile long double product = scale * (long double)p;
    const Extended q = s * Extended::FromInt(p);
    ASSERT_EQ(q.ToLongDouble(), product);
    // llrint follows the current rounding mode, by default nearest with ties to even, the same
    // rule as RoundToInt.
    ASSERT_EQ(q.RoundToInt(), std::llrint(product)) << e << " " << p << " " << n;
  }
}
#endif
#endif

}  // namespace
}  // namespace vz
