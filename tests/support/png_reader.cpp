// SPDX-License-Identifier: MIT
#include "tests/support/png_reader.h"

#include <png.h>

#include <vector>

// Uses libpng's simplified API: the first call parses the header and fills width and height, then
// asking for PNG_FORMAT_RGB makes the second call deliver three bytes per pixel.
bool ReadPng(const std::string& path, PngImage& result, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = "cannot read " + path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs rows with no gap, so pixel i starts at byte 3 * i.
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(bytes.size() / 3);
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    // Bytes 0x12 0x34 0x56 become 0xFF123456.
    result.pixels[i] = 0xFF000000u | std::uint32_t{bytes[3 * i]} << 16 |
                       std::uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  return true;
}
