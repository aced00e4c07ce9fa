// SPDX-License-Identifier: MIT
#include <cassert>
#include <cstdint>
#include <limits>

#include "resources/templates.h"

namespace {

// a * b / c rounded half away from zero, with the product taken in 64 bits so
// it cannot overflow; results beyond the int range are clamped to it.
int MulDivRounded(int a, int b, int c) {
  assert(c > 0);
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t half = c / 2;
  const std::int64_t quotient = product >= 0 ? (product + half) / c : (product - half) / c;
  if (quotient > std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  if (quotient < std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(quotient);
}

}  // namespace

int AverageCharWidthOfAlphabet(int alphabetWidth) {
  // Halving the width per pair of letters and then rounding the half up is the
  // platform's way of rounding alphabetWidth / 52 with a half going up.
  return (alphabetWidth / 26 + 1) / 2;
}

int DialogUnitsToPixelsX(int units, const DialogFontMetrics& font) {
  return MulDivRounded(units, font.averageCharWidth, 4);
}

int DialogUnitsToPixelsY(int units, const DialogFontMetrics& font) {
  return MulDivRounded(units, font.charHeight, 8);
}

PixelRect DialogUnitsToPixels(int x, int y, int width, int height, const DialogFontMetrics& font) {
  return PixelRect{DialogUnitsToPixelsX(x, font), DialogUnitsToPixelsY(y, font),
                   DialogUnitsToPixelsX(width, font), DialogUnitsToPixelsY(height, font)};
}
