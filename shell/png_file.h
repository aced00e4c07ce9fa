// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pictures as 0xFFRRGGBB words, row after row, the layout of RasterCanvas.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Writes an 8-bit RGB PNG. The file appears whole or not at all: it is
// written beside the target under a temporary name and renamed at the end.
// On failure returns false and says why in `error`.
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              std::string& error);

// Reads any PNG libpng understands into 0xFFRRGGBB words (alpha dropped).
bool ReadPng(const std::string& path, PngImage& image, std::string& error);
