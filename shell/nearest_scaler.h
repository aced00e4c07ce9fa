// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

// A rectangle of pixels, right and bottom exclusive.
struct PixelSpan {
  int left, top, right, bottom;
};

// The whole factor a picture of `pictureWidth` x `pictureHeight` grows by in
// an area of `width` x `height`: the largest that fits, and never below 1.
int WholeFactor(int width, int height, int pictureWidth, int pictureHeight);

// Scales a picture of 0xFFRRGGBB words by nearest neighbour: every target
// pixel takes the source pixel under its centre, so edges stay hard and
// colours pure at any scale, and whole scales give square blocks.
class NearestScaler {
 public:
  // Prepares a target of `width` x `height` pixels showing a source of
  // `sourceWidth` x `sourceHeight` at `scale` target pixels per source pixel.
  // A target pixel past the scaled source shows the source's last pixel.
  void Fit(int sourceWidth, int sourceHeight, int width, int height, double scale);

  // Brings `area` of the target (clipped to it) up to date with the source.
  void Scale(const std::uint32_t* source, int sourceStride, std::uint32_t* target, int targetStride,
             PixelSpan area) const;

 private:
  std::vector<int> sourceColumns_;
  std::vector<int> sourceRows_;
};
