// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A 16-colour picture while it is being drawn: one palette index a pixel,
// the top row first.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;

  IndexedPicture(int w, int h) : width(w), height(h), indices(static_cast<std::size_t>(w) * h) {}

  std::uint8_t& at(int x, int y) { return indices[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct Rgb {
  std::uint8_t red, green, blue;
};

using Palette16 = std::array<Rgb, 16>;

// The start-up picture's colours: the six dark ones at level 191.
inline constexpr Palette16 kPicturePalette{{
    {0, 0, 0},
    {191, 0, 0},
    {0, 191, 0},
    {191, 191, 0},
    {0, 0, 191},
    {191, 0, 191},
    {0, 191, 191},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// The icon's colours: the usual 16, dark ones at level 128.
inline constexpr Palette16 kIconPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// A bitmap resource: info header, colour table, 4-bit rows bottom-up.
std::vector<std::uint8_t> EncodeDib(const IndexedPicture& picture, const Palette16& palette);

// An icon file with this one image; mask holds 1 where the pixel is transparent.
std::vector<std::uint8_t> EncodeIconFile(const IndexedPicture& picture,
                                         const std::vector<std::uint8_t>& mask,
                                         const Palette16& palette);
