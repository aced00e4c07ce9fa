// SPDX-License-Identifier: MIT
// The PNG's zlib stream for the Windows build, which has no zlib:
// stb_image_write's compressor takes the whole stream at once, so the bytes
// are gathered first.
#include <cstdlib>
#include <vector>

#include "snapshot/png_file_deflate.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

struct PngDeflate::State {
  std::vector<unsigned char> bytes;
};

PngDeflate::PngDeflate() : state_(std::make_unique<State>()) {}

PngDeflate::~PngDeflate() = default;

bool PngDeflate::Add(const std::uint8_t* bytes, std::size_t size, std::string&) {
  state_->bytes.insert(state_->bytes.end(), bytes, bytes + size);
  return true;
}

bool PngDeflate::Finish(std::string& out) {
  int size = 0;
  unsigned char* compressed =
      stbi_zlib_compress(state_->bytes.data(), static_cast<int>(state_->bytes.size()), &size, 9);
  if (compressed == nullptr) {
    return false;
  }
  out.append(reinterpret_cast<const char*>(compressed), static_cast<std::size_t>(size));
  STBIW_FREE(compressed);
  return true;
}
