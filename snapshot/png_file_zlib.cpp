// SPDX-License-Identifier: MIT
#include <zlib.h>

#include <cassert>

#include "snapshot/png_file_deflate.h"

struct PngDeflate::State {
  z_stream stream{};
  bool ok = false;
};

namespace {

bool Pump(z_stream& stream, int flush, std::string& out) {
  unsigned char buffer[1 << 14];
  int result = Z_OK;
  do {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) {
      return false;
    }
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
  } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  return true;
}

}  // namespace

PngDeflate::PngDeflate() : state_(std::make_unique<State>()) {
  // Runs only: a palette picture is long runs of one index, and the rows
  // repeated by the scale are runs of zeros. Searching for matches further
  // back makes the default run's picture a third smaller, but takes ten
  // times as long, as long as a tenth of a ten-million-step run.
  state_->ok = deflateInit2(&state_->stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_RLE) == Z_OK;
}

PngDeflate::~PngDeflate() {
  if (state_->ok) {
    deflateEnd(&state_->stream);
  }
}

bool PngDeflate::Add(const std::uint8_t* bytes, std::size_t size, std::string& out) {
  if (!state_->ok) {
    return false;
  }
  z_stream& stream = state_->stream;
  stream.next_in = const_cast<std::uint8_t*>(bytes);  // zlib's API predates const
  stream.avail_in = static_cast<uInt>(size);
  const bool ok = Pump(stream, Z_NO_FLUSH, out);
  assert(stream.avail_in == 0 || !ok);
  return ok;
}

bool PngDeflate::Finish(std::string& out) {
  return state_->ok && Pump(state_->stream, Z_FINISH, out);
}
