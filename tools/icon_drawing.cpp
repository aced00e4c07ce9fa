// SPDX-License-Identifier: MIT
#include "tools/icon_drawing.h"

#include <array>
#include <cassert>
#include <string_view>

namespace {

// Drawn pixel by pixel: at 32 x 32 every pixel of the ring shows, so it is
// easier to place them by hand than to coax them out of geometry.
//   .  transparent   Y  yellow globe   o  olive ring   k  black (shadow, axis)
constexpr std::array<std::string_view, 32> kArt{
    "...............k................",  //
    "..............kkk...............",  //
    ".............kkkkk..............",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    ".............YYYYYY.............",  //
    "...........YYYYYYYYYY...........",  //
    "..........YYYYYYYYYYYY..........",  //
    "..........YYYYYYYYYYYYkkkkkoo...",  //
    ".........YYYYYYYYYYYYYYkkkkkoo..",  //
    ".........YYYYYYYYYYYYYY..kkokoo.",  //
    "......oooYYYYYYYYYYYYYY..ookoo..",  //
    "....okooYYYYYYYYYYYYYYYoooko....",  //
    "..ookoo..YYYYYYYYYYYYooooo......",  //
    ".ookooo..YYYYYYYYoookoo.........",  //
    ".oookoooooooooookooYYYY.........",  //
    "....ooooooooooYYYYYYYY..........",  //
    "..........YYYYYYYYYYYY..........",  //
    "...........YYYYYYYYYY...........",  //
    ".............YYYYYY.............",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
    "...............k................",  //
};

// These are palette indices. Any cell other than 'Y', 'o' or '.', such as 'k', keeps kBlack.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kOlive = 3;
constexpr std::uint8_t kYellow = 11;

}  // namespace

// Each art cell becomes a colour index and a mask flag. A '.' cell gets mask 1 and keeps index
// kBlack in the colours, so the colour under a transparent pixel is always 0.
IconDrawing DrawIcon() {
  IconDrawing icon;
  icon.mask.assign(32 * 32, 0);
  for (int y = 0; y < 32; ++y) {
    // A row shorter than 32 characters would be read past its end. This assert catches that only
    // when assertions are enabled.
    assert(kArt[y].size() == 32);
    for (int x = 0; x < 32; ++x) {
      const char cell = kArt[y][x];
      std::uint8_t index = kBlack;
      if (cell == 'Y') {
        index = kYellow;
      } else if (cell == 'o') {
        index = kOlive;
      } else if (cell == '.') {
        // The mask is laid out row-major as y * 32 + x, which is the layout PutMaskRows reads.
        icon.mask[static_cast<std::size_t>(y) * 32 + x] = 1;
      }
      // The colour is written for every cell, including transparent ones.
      icon.colours.at(x, y) = index;
    }
  }
  return icon;
}
