// SPDX-License-Identifier: MIT
#include <charconv>
#include <cstdint>
#include <limits>

#include <fast_float/fast_float.h>

#include "view/number_text/number_text.h"

namespace {

// Exact midpoints between neighbouring doubles have at most 768 significant
// digits, so the first 800 digits of a number, with a nonzero digit appended
// when anything nonzero follows them, round to the same double as the whole.
constexpr int kKeptDigits = 800;

// Exponents beyond this are far past the double range whatever the mantissa,
// and saturating there keeps the exponent sums inside 64 bits.
constexpr std::int64_t kExponentCeiling = 100'000'000'000'000'000;

// Below 10^-330 a value is less than half the smallest subnormal, from
// 10^310 on it is above the largest double: no need to ask fast_float.
constexpr std::int64_t kLowestPower = -330;
constexpr std::int64_t kHighestPower = 310;

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The mantissa as read: integer digits [integer, integer_end) and fraction
// digits [fraction, fraction_end), either range possibly empty.
struct Mantissa {
  const char* integer;
  const char* integer_end;
  const char* fraction;
  const char* fraction_end;
};

const char* SkipDigits(const char* p) {
  while (IsDigit(*p)) {
    ++p;
  }
  return p;
}

// Reads an exponent part at `p`, if one is there, and moves `p` past it; a
// marker without digits after it does not count and leaves the exponent 0.
std::int64_t ReadExponent(const char*& p) {
  const char* q = p;
  if (*q != 'e' && *q != 'E' && *q != 'd' && *q != 'D') {
    return 0;
  }
  ++q;
  const bool negative = *q == '-';
  if (*q == '+' || *q == '-') {
    ++q;
  }
  if (!IsDigit(*q)) {
    return 0;
  }
  std::int64_t exponent = 0;
  for (; IsDigit(*q); ++q) {
    if (exponent < kExponentCeiling) {
      exponent = exponent * 10 + (*q - '0');
    }
  }
  p = q;
  return negative ? -exponent : exponent;
}

double WithSign(bool negative, double magnitude) {
  return negative ? -magnitude : magnitude;
}

// The digits of `mantissa` from its first nonzero one on, as they are read.
class SignificantDigits {
 public:
  explicit SignificantDigits(const Mantissa& mantissa) : m_(mantissa) {
    p_ = m_.integer;
    SkipZeros();
  }
  bool Done() const { return p_ == m_.fraction_end; }
  char Next() {
    const char digit = *p_++;
    StepOverPoint();
    return digit;
  }
  // Where the point stands relative to the next digit: the count of integer
  // digits still to come, or minus the count of fraction zeros skipped.
  std::int64_t PointOffset() const {
    return p_ <= m_.integer_end ? m_.integer_end - p_ : m_.fraction - p_;
  }
  bool AnyNonzeroLeft() {
    SkipZeros();
    return !Done();
  }

 private:
  void StepOverPoint() {
    if (p_ == m_.integer_end) {
      p_ = m_.fraction;
    }
  }
  void SkipZeros() {
    StepOverPoint();
    while (!Done() && *p_ == '0') {
      ++p_;
      StepOverPoint();
    }
  }
  Mantissa m_;
  const char* p_;
};

// Up to 19 significant digits with the point inside a power of ten that a
// double holds exactly: w and 10^q are exact, so one multiplication or
// division rounds correctly (Clinger's fast path).
bool TryExactQuotient(const Mantissa& mantissa, std::int64_t exponent, double& magnitude) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactIntegerLimit = std::uint64_t{1} << 53;
  SignificantDigits digits(mantissa);
  const std::int64_t point = digits.PointOffset();
  std::uint64_t w = 0;
  int count = 0;
  for (; !digits.Done(); ++count) {
    if (count == 19) {
      return false;
    }
    w = w * 10 + static_cast<std::uint64_t>(digits.Next() - '0');
  }
  const std::int64_t power = exponent + point - count;
  if (w > kExactIntegerLimit || power < -22 || power > 22) {
    return false;
  }
  magnitude = power >= 0 ? static_cast<double>(w) * kPowersOfTen[power]
                         : static_cast<double>(w) / kPowersOfTen[-power];
  return true;
}

// Hands fast_float a bounded form "d.ddd...e<power>" of the number:
// at most kKeptDigits digits plus a sticky one, and an exponent it can read.
double NearestDouble(const Mantissa& mantissa, std::int64_t exponent) {
  SignificantDigits digits(mantissa);
  if (digits.Done()) {
    return 0.0;
  }
  const std::int64_t power = exponent + digits.PointOffset() - 1;
  if (power < kLowestPower) {
    return 0.0;
  }
  if (power >= kHighestPower) {
    return std::numeric_limits<double>::infinity();
  }
  char text[kKeptDigits + 16];
  char* out = text;
  *out++ = digits.Next();
  *out++ = '.';
  for (int kept = 1; kept < kKeptDigits && !digits.Done(); ++kept) {
    *out++ = digits.Next();
  }
  if (digits.AnyNonzeroLeft()) {
    *out++ = '1';
  }
  *out++ = 'e';
  out = std::to_chars(out, text + sizeof text, power).ptr;
  double magnitude = 0.0;
  const auto result =
      fast_float::from_chars(text, out, magnitude, fast_float::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range) {
    return power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return magnitude;
}

}  // namespace

// Steps: (1) skip blanks; (2) one sign, directly followed by the number;
// (3) the mantissa, and no mantissa means +0 whatever the sign; (4) the
// exponent part; (5) the nearest double, the common short texts exactly by
// one multiplication or division, the rest through fast_float.
double ParseNumber(const char* text, const char** end) {
  if (end != nullptr) {
    *end = text;
  }
  const char* p = text;
  while (IsBlank(*p)) {
    ++p;
  }
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') {
    ++p;
  }
  Mantissa mantissa{p, SkipDigits(p), nullptr, nullptr};
  p = mantissa.integer_end;
  mantissa.fraction = *p == '.' ? p + 1 : p;
  mantissa.fraction_end = SkipDigits(mantissa.fraction);
  if (mantissa.integer == mantissa.integer_end && mantissa.fraction == mantissa.fraction_end) {
    return 0.0;
  }
  p = mantissa.fraction_end;
  const std::int64_t exponent = ReadExponent(p);
  if (end != nullptr) {
    *end = p;
  }
  double magnitude = 0.0;
  if (!TryExactQuotient(mantissa, exponent, magnitude)) {
    magnitude = NearestDouble(mantissa, exponent);
  }
  return WithSign(negative, magnitude);
}
