// SPDX-License-Identifier: MIT
#include "shell/nearest_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 63;
constexpr int kHeight = 43;

std::vector<std::uint32_t> Noise() {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  std::mt19937 random(7);
  for (std::uint32_t& pixel : pixels) {
    pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  }
  return pixels;
}

// A picture updated piece by piece, as paint events ask for it, ends up the
// same as one scaled whole; pieces reaching past the target are clipped.
TEST(NearestScaler, PiecesAddUpToTheWholePicture) {
  const std::vector<std::uint32_t> source = Noise();
  for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0, 4.5}) {
    const int width = static_cast<int>(std::lround(kWidth * scale));
    const int height = static_cast<int>(std::lround(kHeight * scale));
    NearestScaler scaler;
    scaler.Fit(kWidth, kHeight, width, height, scale);
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(width * height));
    scaler.Scale(source.data(), kWidth, whole.data(), width, {0, 0, width, height});

    // Bands of random heights, cut into tiles of random widths, from the
    // bottom up: no tile can lean on rows a tile above it has not yet made.
    std::vector<PixelSpan> tiles;
    std::mt19937 random(11);
    for (int top = -2; top < height + 2;) {
      const int bottom = top + 1 + static_cast<int>(random() % 7);
      for (int left = -2; left < width + 2;) {
        const int right = left + 1 + static_cast<int>(random() % 9);
        tiles.push_back({left, top, right, bottom});
        left = right;
      }
      top = bottom;
    }
    std::vector<std::uint32_t> pieces(whole.size());
    for (auto tile = tiles.rbegin(); tile != tiles.rend(); ++tile) {
      scaler.Scale(source.data(), kWidth, pieces.data(), width, *tile);
    }
    EXPECT_EQ(pieces, whole) << scale;

    // Whole scales: every source pixel is a square block.
    if (scale == std::floor(scale)) {
      const int block = static_cast<int>(scale);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(whole[static_cast<std::size_t>(y * width + x)],
                    source[static_cast<std::size_t>(y / block * kWidth + x / block)])
              << x << "," << y << " at " << scale;
        }
      }
    }
  }
}

}  // namespace
