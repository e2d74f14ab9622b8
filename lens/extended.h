// 80-bit extended precision (64-bit mantissa), emulated exactly in integers so
// that the results never depend on the FPU's precision setting or on what the
// compiler does with `long double`. Only what the lens needs: exact integers,
// nearest reciprocals of integers, products rounded to extended, rounding to
// an integer, and decimal text.
//
// Every rounding is to nearest with ties to even, as the x87 does in its
// default mode.
#pragma once

#include <cstdint>
#include <string>

namespace vz {

class Extended {
 public:
  Extended() = default;  // zero

  static Extended FromInt(std::int64_t v);
  // The extended value nearest to 1 / n (n > 0).
  static Extended Reciprocal(std::uint32_t n);
  // Builds sign * mantissa * 2^exponent, rounded to extended.
  static Extended FromParts(bool negative, std::uint64_t mantissa, int exponent);

  // The product, rounded to extended.
  friend Extended operator*(const Extended& a, const Extended& b);
  friend bool operator==(const Extended&, const Extended&) = default;

  // Rounded to the nearest integer, ties to even.
  std::int64_t RoundToInt() const;

  // General format with `digits` significant digits: fixed notation, trailing
  // zeros dropped, no point for a whole number, "0" before the point below 1.
  // The decimal digit is rounded half away from zero on the exact value.
  // `point` is the decimal separator.
  std::string FormatGeneral(int digits, const std::string& point = ".") const;

  bool IsZero() const { return mantissa_ == 0; }
  bool Negative() const { return negative_; }
  std::uint64_t Mantissa() const { return mantissa_; }  // top bit set unless zero
  int Exponent() const { return exponent_; }            // value = mantissa * 2^exponent

  // The value as the host's long double (exact where that is 80-bit).
  long double ToLongDouble() const;

 private:
  bool negative_ = false;
  std::uint64_t mantissa_ = 0;
  int exponent_ = 0;
};

}  // namespace vz
