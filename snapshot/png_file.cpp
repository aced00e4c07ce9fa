// SPDX-License-Identifier: MIT
#include "png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The opaque picture as blue, green, red bytes, the order libpng's BGR format
// expects.
std::vector<png_byte> BgrBytes(int width, int height, const std::uint32_t* pixels) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<png_byte> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    bytes[3 * i + 0] = static_cast<png_byte>(pixels[i]);
    bytes[3 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(pixels[i] >> 16);
  }
  return bytes;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              std::string& error) {
  const std::string temporary = path + ".part";
  File file(std::fopen(temporary.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::vector<png_byte> bytes = BgrBytes(width, height, pixels);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGR;
  const bool encoded =
      png_image_write_to_stdio(&image, file.get(), 0, bytes.data(), 0, nullptr) != 0;
  const bool flushed = encoded && std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
  const int savedErrno = errno;
  file.reset();
  if (!flushed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + (encoded ? std::strerror(savedErrno) : image.message);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
