// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A picture decoded for our drawing buffer: width * height words, the top row
// first. Empty (0 x 0, no pixels) when the input could not be decoded.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool empty() const { return pixels.empty(); }
};

// A 16-colour device-independent bitmap as a bitmap resource stores it: an
// info header of at least 40 bytes, the colour table, then uncompressed 4-bit
// rows, each padded to four bytes, bottom row first unless the height is
// negative. Pixels come out as 0xFFRRGGBB. Anything else, and any input too
// short for what its header announces, gives an empty image.
DecodedImage DecodeDib(std::span<const std::uint8_t> dib);

// The first image of an icon file (.ico), which must be a 16-colour image
// with its 1-bit mask. Pixels come out as 0xAARRGGBB: opaque where the mask is
// clear, 0 (transparent) where it is set. Malformed input gives an empty image.
DecodedImage DecodeIconFile(std::span<const std::uint8_t> ico);
