// SPDX-License-Identifier: MIT
// A drawing read from the input, played on a small canvas and, moved, on a
// larger one: clipping at the small canvas's edges must not change a single
// pixel that lands on it. Sizes from none to a few dozen pixels; coordinates
// mostly around the small surface, some anywhere within 2^30.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_require.h"
#include "tests/support/shifted_canvas.h"
#include "view/canvas.h"
#include "view/raster_canvas.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return size_ == 0; }
  std::uint8_t Next() {
    if (size_ == 0) {
      return 0;
    }
    --size_;
    return *data_++;
  }
  std::int32_t Coordinate() {
    const std::uint8_t near = Next();
    if (near < 0xE0) {
      return near - 40;
    }
    std::uint32_t far = 0;
    for (int i = 0; i < 4; ++i) {
      far = far << 8 | Next();
    }
    return static_cast<std::int32_t>(far) / 2;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

constexpr std::array<Colour, 6> kColours{kBlack, kWhite, kRed, kGreen, kYellow, kGray};
constexpr int kPictureSide = 20;

const std::array<std::uint32_t, kPictureSide * kPictureSide>& Picture() {
  static const auto picture = [] {
    std::array<std::uint32_t, kPictureSide * kPictureSide> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
      words[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    return words;
  }();
  return picture;
}

// Plays the drawing on `canvas`, which draws on `raster` moved by (dx, dy).
void Play(Bytes bytes, Canvas& canvas, RasterCanvas& raster, int dx, int dy) {
  for (int op = 0; op < 64 && !bytes.empty(); ++op) {
    switch (bytes.Next() % 9) {
      case 0: {
        const Colour colour = kColours[bytes.Next() % kColours.size()];
        canvas.SelectPen({colour, bytes.Next() % 5});
        break;
      }
      case 1:
        canvas.SelectBrush({kColours[bytes.Next() % kColours.size()]});
        break;
      case 2: {
        const std::int32_t x = bytes.Coordinate();
        canvas.MoveTo(x, bytes.Coordinate());
        break;
      }
      case 3: {
        const std::int32_t x = bytes.Coordinate();
        canvas.LineTo(x, bytes.Coordinate());
        break;
      }
      case 4:
      case 5: {
        const bool ellipse = bytes.Next() % 2 == 0;
        std::array<std::int32_t, 4> box{};
        for (std::int32_t& edge : box) {
          edge = bytes.Coordinate();
        }
        if (ellipse) {
          canvas.Ellipse(box[0], box[1], box[2], box[3]);
        } else {
          canvas.Rectangle(box[0], box[1], box[2], box[3]);
        }
        break;
      }
      case 6: {
        const std::int32_t x = bytes.Coordinate();
        const std::int32_t y = bytes.Coordinate();
        std::string cells(bytes.Next() % 12, ' ');
        for (char& cell : cells) {
          cell = static_cast<char>(bytes.Next());
        }
        canvas.Text(x, y, cells);
        break;
      }
      case 7:
        canvas.EraseToBlack();
        break;
      default: {
        const std::int32_t x = bytes.Coordinate();
        const std::int32_t y = bytes.Coordinate();
        const int width = bytes.Next() % (kPictureSide + 1);
        const int height = bytes.Next() % (kPictureSide + 1);
        // The coordinates stay within 2^30, so moving them cannot overflow.
        raster.Blit(x + dx, y + dy, width, height, Picture().data(), kPictureSide);
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const int width = bytes.Next() % 72;
  const int height = bytes.Next() % 72;
  const int dx = 1 + bytes.Next() % 64;
  const int dy = 1 + bytes.Next() % 64;

  RasterCanvas part(width, height);
  Play(bytes, part, part, 0, 0);
  RasterCanvas whole(width + dx + 65, height + dy + 65);
  ShiftedCanvas moved(whole, dx, dy);
  Play(bytes, moved, whole, dx, dy);
  Require(SameAsShifted(part, whole, dx, dy));
  return 0;
}
