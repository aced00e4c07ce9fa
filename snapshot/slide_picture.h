// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// What --light and --scale do to a finished picture: operations on a buffer,
// never part of the drawing.

// A picture of 0xFFRRGGBB words, row after row, as RasterCanvas keeps it.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The projector palette: black and white swap, every other colour stays.
constexpr std::uint32_t LightPixel(std::uint32_t pixel) {
  constexpr std::uint32_t kBlackPixel = 0xFF000000u;
  constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
  if (pixel == kBlackPixel) {
    return kWhitePixel;
  }
  return pixel == kWhitePixel ? kBlackPixel : pixel;
}

// Each source element becomes a scale x scale block.
template <class Element>
std::vector<Element> ScaleBlocks(const Element* source, int width, int height, int scale) {
  const std::size_t outWidth = static_cast<std::size_t>(width) * scale;
  std::vector<Element> out(outWidth * height * scale);
  Element* row = out.data();
  for (int y = 0; y < height; ++y) {
    const Element* in = source + static_cast<std::size_t>(y) * width;
    Element* first = row;
    for (int x = 0; x < width; ++x) {
      for (int i = 0; i < scale; ++i) {
        *row++ = in[x];
      }
    }
    for (int copy = 1; copy < scale; ++copy) {
      row = std::copy(first, first + outWidth, row);
    }
  }
  return out;
}

// The canvas's pixels with the palette and the scale applied.
Picture SlidePicture(const std::uint32_t* pixels, int width, int height, int scale, bool light);
