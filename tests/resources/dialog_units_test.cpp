// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>

#include "resources/templates.h"

namespace {

// These are the int extremes, used to show that conversions clamp instead of overflowing.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// 286 / 52 is exactly 5.5 and rounds up to 6. 285 / 52 is 5.48 and stays at 5. A zero width gives
// 0.
TEST(AverageCharWidth, RoundsTheAlphabetWidthOver52HalfUp) {
  const struct {
    int alphabetWidth, average;
  } rows[] = {
      {312, 6},  // 6.0
      {311, 6},  // 5.98
      {285, 5},  // 5.48
      {286, 6},  // 5.5 exactly goes up
      {337, 6},  // 6.48
      {338, 7},  // 6.5
      {0, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AverageCharWidthOfAlphabet(row.alphabetWidth), row.average) << row.alphabetWidth;
  }
}

// An 8-point sans-serif face at 96 dpi: average width 6, height 13.
TEST(DialogUnits, ConvertWithHalvesRoundedAwayFromZero) {
  // With width 6 and height 13, one unit is 6 / 4 = 1.5 pixels across and 13 / 8 = 1.625 down. So
  // 3 units give 4.5 and 4.875, which become 5 and 5. Rounding away from zero makes -3 give -5.
  const DialogFontMetrics font{6, 13};
  const struct {
    int units, pixelsX, pixelsY;
  } rows[] = {
      {0, 0, 0},
      {1, 2, 2},                    // 1.5, 1.625
      {2, 3, 3},                    // 3, 3.25
      {3, 5, 5},                    // 4.5, 4.875
      {4, 6, 7},                    // 6, 6.5
      {8, 12, 13},                  //
      {179, 269, 291},              // 268.5, 290.875
      {158, 237, 257},              // 237, 256.75
      {-1, -2, -2},                 // -1.5, -1.625
      {-3, -5, -5},                 // -4.5, -4.875
      {-4, -6, -7},                 // -6, -6.5
      {kIntMax, kIntMax, kIntMax},  // beyond the int range: clamped
      {kIntMin, kIntMin, kIntMin},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(DialogUnitsToPixelsX(row.units, font), row.pixelsX) << row.units;
    EXPECT_EQ(DialogUnitsToPixelsY(row.units, font), row.pixelsY) << row.units;
  }
}

// Position and size convert with the same per-axis rules as single values. In the first row, x 250
// becomes 250 * 1.5 = 375, y 200 becomes 325, and height 158 becomes 256.75, which rounds to 257.
TEST(DialogUnits, ConvertsARectangleAxisByAxis) {
  const struct {
    DialogFontMetrics font;
    int x, y, width, height;
    PixelRect expected;
  } rows[] = {
      {{6, 13}, 250, 200, 179, 158, {375, 325, 269, 257}},  // the parameter dialog
      {{6, 13}, 12, 106, 135, 39, {18, 172, 203, 63}},      // its button
      {{7, 16}, 250, 200, 179, 158, {438, 400, 313, 316}},  // a larger face
      {{5, 11}, 9, 17, 116, 8, {11, 23, 145, 11}},
  };
  for (const auto& row : rows) {
    const PixelRect r = DialogUnitsToPixels(row.x, row.y, row.width, row.height, row.font);
    EXPECT_EQ(r.x, row.expected.x);
    EXPECT_EQ(r.y, row.expected.y);
    EXPECT_EQ(r.width, row.expected.width);
    EXPECT_EQ(r.height, row.expected.height);
  }
}

}  // namespace
