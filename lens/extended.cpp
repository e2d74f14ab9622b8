/*
 * Implements a floating-point number made of a sign, a 64-bit mantissa and a power of two, using
 * integer arithmetic so that the rounding is under the code's own control. Results are built
 * through FromParts, which shifts the mantissa until its top bit is set; the other methods rely on
 * that form. Products and reciprocals round to nearest with ties to even, and so does the
 * conversion to an integer. Decimal text instead comes from an exact big-integer expansion and
 * rounds halves away from zero.
 */
#include "lens/extended.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "platform/wide_arithmetic.h"

namespace vz {

namespace {

int LeadingZeros(std::uint64_t v) { return std::countl_zero(v); }

// Rounds the 128-bit value high:low * 2^exponent to a 64-bit mantissa.
Extended RoundWide(bool negative, std::uint64_t high, std::uint64_t low, int exponent) {
  // The value already fits 64 bits, so nothing is rounded.
  if (high == 0) return Extended::FromParts(negative, low, exponent);
  const int shift = 64 - LeadingZeros(high);  // bits to drop from the bottom, 1 to 64
  // A full 64-bit shift is undefined in C++: the top word is the mantissa then.
  std::uint64_t mantissa = shift == 64 ? high : (high << (64 - shift)) | (low >> shift);
  const std::uint64_t dropped = shift == 64 ? low : (low & ((std::uint64_t(1) << shift) - 1));
  const std::uint64_t half = std::uint64_t(1) << (shift - 1);
  exponent += shift;
  // Ties go to the even mantissa. With high = 1 and low = 3 one bit is dropped, exactly half, and
  // the kept mantissa 2^63 + 1 is odd, so it rounds up to 2^63 + 2.
  if (dropped > half || (dropped == half && (mantissa & 1))) {
    // A mantissa of all ones wraps to 0 here; the true result 2^64 is stored as 2^63 with the
    // exponent one higher.
    if (++mantissa == 0) {
      mantissa = std::uint64_t(1) << 63;
      ++exponent;
    }
  }
  return Extended::FromParts(negative, mantissa, exponent);
}

// Minimal unsigned big integer for exact decimal conversion.
struct BigUnsigned {
  std::vector<std::uint32_t> limbs;  // little-endian

  // Zero is held as no limbs at all, which is what Decimal's loop waits for.
  explicit BigUnsigned(std::uint64_t v) {
    limbs = {std::uint32_t(v), std::uint32_t(v >> 32)};
    Trim();
  }
  void Trim() {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  }
  void MultiplySmall(std::uint32_t f) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      // Cannot overflow: the largest product plus the largest carry is still below 2^64.
      const std::uint64_t v = std::uint64_t(limb) * f + carry;
      limb = std::uint32_t(v);
      carry = v >> 32;
    }
    if (carry) limbs.push_back(std::uint32_t(carry));
  }
  std::uint32_t DivideSmall(std::uint32_t d) {
    std::uint64_t rest = 0;
    for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
      // The remainder is below d, so each quotient fits one 32-bit limb.
      const std::uint64_t v = (rest << 32) | *it;
      *it = std::uint32_t(v / d);
      rest = v % d;
    }
    Trim();
    return std::uint32_t(rest);
  }
  std::string Decimal() const {
    // Works on a copy, since the repeated division by ten uses the number up. The digits come out
    // lowest first and are reversed at the end.
    BigUnsigned copy = *this;
    std::string digits;
    while (!copy.limbs.empty()) digits.push_back(char('0' + copy.DivideSmall(10)));
    if (digits.empty()) digits = "0";
    std::reverse(digits.begin(), digits.end());
    return digits;
  }
};

}  // namespace

// Shifting left and lowering the exponent by the same amount keeps the value: 5 with exponent 0
// becomes 5 * 2^61 with exponent -61. A zero mantissa has no top bit to move, so it returns the
// default value and drops the sign.
Extended Extended::FromParts(bool negative, std::uint64_t mantissa, int exponent) {
  Extended e;
  if (mantissa == 0) return e;
  const int shift = LeadingZeros(mantissa);
  e.negative_ = negative;
  e.mantissa_ = mantissa << shift;
  e.exponent_ = exponent - shift;
  return e;
}

Extended Extended::FromInt(std::int64_t v) {
  const bool negative = v < 0;
  // Negated as unsigned, because the lowest int64 has no positive counterpart; its magnitude comes
  // out as 2^63.
  const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
  return FromParts(negative, magnitude, 0);
}

// For n = 3 one leading zero is skipped and 64 bits are kept, so the exponent is -65; the round
// bit and the remainder are both set, and the mantissa ends as 0xAAAAAAAAAAAAAAAB.
Extended Extended::Reciprocal(std::uint32_t n) {
  // Binary long division of 1 by n: 64 significant bits, then a round bit and
  // whatever remains as the sticky part.
  std::uint64_t rest = 1, mantissa = 0;
  int exponent = 0, bits = 0;
  while (bits < 64) {
    rest <<= 1;
    --exponent;
    const std::uint64_t bit = rest >= n ? 1 : 0;
    if (bit) rest -= n;
    // Leading zeros are not stored, but the exponent has already counted them.
    if (bits > 0 || bit) {
      mantissa = (mantissa << 1) | bit;
      ++bits;
    }
  }
  rest <<= 1;
  const bool roundBit = rest >= n;
  if (roundBit) rest -= n;
  const bool sticky = rest != 0;
  if (roundBit && (sticky || (mantissa & 1))) {
    // Reached for n = 1, where the division yields 64 ones: rounding up wraps the mantissa, and
    // 2^63 with exponent -63 is exactly 1.
    if (++mantissa == 0) {
      mantissa = std::uint64_t(1) << 63;
      ++exponent;
    }
  }
  return FromParts(false, mantissa, exponent);
}

Extended operator*(const Extended& a, const Extended& b) {
  if (a.IsZero() || b.IsZero()) return Extended();
  std::uint64_t high, low;
  MultiplyWide(a.mantissa_, b.mantissa_, high, low);
  return RoundWide(a.negative_ != b.negative_, high, low, a.exponent_ + b.exponent_);
}

std::int64_t Extended::RoundToInt() const {
  if (IsZero()) return 0;
  std::uint64_t magnitude;
  if (exponent_ >= 0) {
    magnitude = exponent_ >= 64 ? 0 : mantissa_ << exponent_;  // beyond 2^63: out of range
  } else if (exponent_ <= -66) {
    // The mantissa is below 2^64, so the value is under a quarter and rounds to 0.
    magnitude = 0;
  } else {
    const int shift = -exponent_;
    // Shifting a 64-bit word by 64 or more is undefined, so those cases are split off here and in
    // the lines below. At a shift of 65 the value is still under one half and gives 0.
    const std::uint64_t whole = shift >= 64 ? 0 : mantissa_ >> shift;
    // Compare the dropped fraction with one half.
    const std::uint64_t fraction = shift >= 64 ? mantissa_ : mantissa_ & ((std::uint64_t(1) << shift) - 1);
    const bool aboveHalf = shift > 64    ? false
                           : shift == 64 ? fraction > (std::uint64_t(1) << 63)
                                         : fraction > (std::uint64_t(1) << (shift - 1));
    const bool exactHalf = shift == 64 ? fraction == (std::uint64_t(1) << 63)
                                       : shift < 64 && fraction == (std::uint64_t(1) << (shift - 1));
    // Halves go to the even neighbour: 2.5 has whole 2 and becomes 2, 3.5 has whole 3 and becomes
    // 4.
    magnitude = whole + ((aboveHalf || (exactHalf && (whole & 1))) ? 1 : 0);
  }
  // Negated as unsigned: 2^63 itself has no positive int64.
  return std::int64_t(negative_ ? std::uint64_t(0) - magnitude : magnitude);
}

// Writes plain decimals without an exponent and strips trailing zeros after the point. `digits`
// must be at least 1, as the rounding carries into the kept digits. For 2.5 the expansion is 25
// followed by 61 zeros with the point 62 places from the right, which leaves one digit before it.
std::string Extended::FormatGeneral(int digits, const std::string& point) const {
  if (IsZero()) return "0";
  // Exact decimal expansion: m * 2^e = m * 5^-e / 10^-e for e < 0.
  BigUnsigned n(mantissa_);
  int pointFromRight = 0;
  if (exponent_ < 0) {
    for (int i = 0; i < -exponent_; ++i) n.MultiplySmall(5);
    pointFromRight = -exponent_;
  } else {
    for (int i = 0; i < exponent_; ++i) n.MultiplySmall(2);
  }
  std::string all = n.Decimal();
  // How many of the digits stand before the decimal point (may be <= 0).
  int whole = int(all.size()) - pointFromRight;
  // Round to `digits` significant digits, half away from zero.
  if (int(all.size()) > digits) {
    // One digit decides, because the expansion is exact and a half rounds up in magnitude whatever
    // follows it.
    const bool up = all[std::size_t(digits)] >= '5';
    all.resize(std::size_t(digits));
    if (up) {
      int i = digits - 1;
      while (i >= 0 && all[std::size_t(i)] == '9') all[std::size_t(i--)] = '0';
      // The kept digits were all nines: 9.996 at 3 digits turns 999 into 000, then 100, and the
      // point moves right by one to give 10.
      if (i < 0) {
        all.insert(all.begin(), '1');
        all.pop_back();
        ++whole;
      } else {
        ++all[std::size_t(i)];
      }
    }
  }
  std::string integer, fraction;
  if (whole <= 0) {
    // The value is below 1, so zeros go between the point and the first digit: digits 5 with whole
    // = -1 give 0.05.
    integer = "0";
    fraction = std::string(std::size_t(-whole), '0') + all;
  } else if (whole >= int(all.size())) {
    // Zeros stand in for integer digits lost to rounding: 123456 at 3 digits gives 123000.
    integer = all + std::string(std::size_t(whole - int(all.size())), '0');
  } else {
    integer = all.substr(0, std::size_t(whole));
    fraction = all.substr(std::size_t(whole));
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = negative_ ? "-" : "";
  out += integer;
  if (!fraction.empty()) out += point + fraction;
  return out;
}

long double Extended::ToLongDouble() const {
  // Where long double holds fewer than 64 mantissa bits, the cast itself rounds.
  const long double v = std::ldexp(static_cast<long double>(mantissa_), exponent_);
  return negative_ ? -v : v;
}

}  // namespace vz
