// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The zlib stream of a PNG's pixel data. Each build supplies it: zlib where
// there is one, stb_image_write's compressor on Windows, which has none.
class PngDeflate {
 public:
  PngDeflate();
  ~PngDeflate();
  PngDeflate(const PngDeflate&) = delete;
  PngDeflate& operator=(const PngDeflate&) = delete;

  // Takes more bytes, appending to `out` what compressed output is ready.
  bool Add(const std::uint8_t* bytes, std::size_t size, std::string& out);
  // Ends the stream, appending the rest to `out`.
  bool Finish(std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
