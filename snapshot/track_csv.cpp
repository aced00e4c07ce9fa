// SPDX-License-Identifier: MIT
#include "snapshot/track_csv.h"

#include <charconv>
#include <string_view>

namespace {

// Seven doubles of at most 24 characters, two 32-bit integers, separators.
constexpr int kRowCapacity = 7 * 25 + 2 * 12 + 1;

}  // namespace

TrackCsv::TrackCsv(OutputFile& file) : file_(file) {
  file_.Write("t,x,y,vx,vy,ax,ay,px,py\n");
}

void TrackCsv::Row(double t, const OrbitState& s, std::int32_t px, std::int32_t py) {
  char row[kRowCapacity];
  char* end = row;
  // Room is never short (see kRowCapacity); each value ends in its separator.
  const auto put = [&](auto value, char separator) {
    const std::to_chars_result result = std::to_chars(end, row + kRowCapacity - 1, value);
    end = result.ptr;
    *end++ = separator;
  };
  for (const double value : {t, s.x, s.y, s.vx, s.vy, s.ax, s.ay}) {
    put(value, ',');
  }
  put(px, ',');
  put(py, '\n');
  file_.Write(std::string_view(row, static_cast<std::size_t>(end - row)));
}
