// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>

// Drops the fraction toward zero and keeps the low 32 bits, as the x87
// conversion the program's pixel arithmetic was built on: values beyond the
// 32-bit range wrap, and anything a 64-bit integer cannot hold (NaN, the
// infinities, |x| >= 2^63) becomes 0. Defined for every double.
inline std::int32_t TruncToInt(double x) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!(std::fabs(x) < kTwoTo63)) {
    return 0;
  }
  const auto wide = static_cast<std::int64_t>(x);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// Pixel sums wrap in 32 bits like the original integer arithmetic; written
// through unsigned so that no input is undefined behaviour.
inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
