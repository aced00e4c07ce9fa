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

// Reads any PNG libpng understands into 0xFFRRGGBB words (alpha dropped).
bool ReadPng(const std::string& path, PngImage& image, std::string& error);
