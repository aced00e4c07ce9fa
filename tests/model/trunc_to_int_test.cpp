// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/trunc_to_int.h"

namespace {

TEST(TruncToIntTest, DropsTheFractionAndWrapsInto32Bits) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // This is 2^63 - 1024. Its low 32 bits wrap to -1024, and its negation wraps to 1024.
  const double kBelowTwoTo63 = std::nextafter(kTwoTo63, 0.0);  // 0x7ffffffffffffc00
  const struct {
    double value;
    std::int32_t result;
  } kRows[] = {
      {3.7, 3},
      {-3.7, -3},
      {0.99, 0},
      {-0.5, 0},
      {-0.99, 0},
      {-0.0, 0},
      {4.9406564584124654e-324, 0},
      {2147483647.9, 2147483647},
      {2147483648.0, -2147483648},
      {-2147483648.9, -2147483648},
      {-2147483649.0, 2147483647},
      {4294967296.0, 0},
      {4294967301.5, 5},
      {-4294967301.5, -5},
      {kBelowTwoTo63, -1024},  // low 32 bits 0xfffffc00
      {-kBelowTwoTo63, 1024},
      {kTwoTo63, 0},  // from 2^63 on a 64-bit integer no longer holds it
      {-kTwoTo63, 0},
      {1e19, 0},
      {std::numeric_limits<double>::max(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& row : kRows) {
    // Hexfloat prints the failing value exactly, so neighbouring doubles can be told apart.
    EXPECT_EQ(TruncToInt(row.value), row.result) << std::hexfloat << row.value;
  }
}

}  // namespace
