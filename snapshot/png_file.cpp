// SPDX-License-Identifier: MIT
#include "snapshot/png_file.h"

#include <png.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// The opaque picture as blue, green, red bytes, the order libpng's BGR format
// expects.
std::vector<png_byte> BgrBytes(const Picture& picture) {
  const std::size_t count = picture.pixels.size();
  std::vector<png_byte> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = picture.pixels[i];
    bytes[3 * i + 0] = static_cast<png_byte>(pixel);
    bytes[3 * i + 1] = static_cast<png_byte>(pixel >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(pixel >> 16);
  }
  return bytes;
}

}  // namespace

bool WritePng(const Picture& picture, OutputFile& file, std::string& error) {
  const std::vector<png_byte> bytes = BgrBytes(picture);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_BGR;
  // The first call measures, the second encodes.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr) == 0) {
    error = std::string("cannot encode the PNG: ") + image.message;
    return false;
  }
  std::vector<char> encoded(size);
  if (png_image_write_to_memory(&image, encoded.data(), &size, 0, bytes.data(), 0, nullptr) == 0) {
    error = std::string("cannot encode the PNG: ") + image.message;
    return false;
  }
  file.Write(std::string_view(encoded.data(), size));
  return true;
}
