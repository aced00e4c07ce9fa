// SPDX-License-Identifier: MIT
// WritePng for the Windows build, which has no libpng: stb_image_write
// encodes the picture in memory.
#include "snapshot/png_file.h"

#include <cstdint>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

std::vector<unsigned char> RgbBytes(const Picture& picture) {
  const std::size_t count = picture.pixels.size();
  std::vector<unsigned char> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = picture.pixels[i];
    bytes[3 * i + 0] = static_cast<unsigned char>(pixel >> 16);
    bytes[3 * i + 1] = static_cast<unsigned char>(pixel >> 8);
    bytes[3 * i + 2] = static_cast<unsigned char>(pixel);
  }
  return bytes;
}

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::vector<char>*>(context)->insert(static_cast<std::vector<char>*>(context)->end(),
                                                   static_cast<const char*>(data),
                                                   static_cast<const char*>(data) + size);
}

}  // namespace

bool WritePng(const Picture& picture, OutputFile& file, std::string& error) {
  const std::vector<unsigned char> rgb = RgbBytes(picture);
  std::vector<char> encoded;
  if (stbi_write_png_to_func(AppendBytes, &encoded, picture.width, picture.height, 3, rgb.data(),
                             picture.width * 3) == 0) {
    error = "cannot encode the PNG";
    return false;
  }
  file.Write(std::string_view(encoded.data(), encoded.size()));
  return true;
}
