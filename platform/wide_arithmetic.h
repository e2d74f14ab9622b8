// Exact wide integer helpers for 32-bit targets too, which have no 128-bit
// type: a 64 x 64 -> 128-bit product, and floor(a * b / d) with its remainder.
#pragma once

#include <cstdint>

namespace vz {

// The full product a * b as high:low.
inline void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  low = (middle << 32) | (p00 & 0xFFFFFFFFu);
  high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

struct QuotientRemainder {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
};

// floor(a * b / d) and (a * b) mod d, for 0 < d < 2^63 and a quotient that
// fits 64 bits.
inline QuotientRemainder MultiplyDivide(std::uint64_t a, std::uint64_t b, std::uint64_t d) {
  std::uint64_t high, low;
  MultiplyWide(a, b, high, low);
  if (high == 0) return {low / d, low % d};
  // Long division, one bit at a time; the remainder stays below d < 2^63.
  QuotientRemainder out;
  for (int bit = 127; bit >= 0; --bit) {
    const std::uint64_t next = bit >= 64 ? (high >> (bit - 64)) & 1 : (low >> bit) & 1;
    out.remainder = (out.remainder << 1) | next;
    if (out.remainder >= d) {
      out.remainder -= d;
      if (bit < 64) out.quotient |= std::uint64_t(1) << bit;
    }
  }
  return out;
}

}  // namespace vz
