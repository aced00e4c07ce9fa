// SPDX-License-Identifier: MIT
#include "view/bitmap_font.h"

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

// Holds one glyph of kGlyphHeight rows for each character from 32 to 126, 95 in all.
constexpr std::uint8_t kGlyphs[kLastChar - kFirstChar + 1][kGlyphHeight] = {
#include "view/font_7x14b.inc"
};

constexpr std::uint8_t kBlank[kGlyphHeight] = {};

}  // namespace

const std::uint8_t* GlyphRows(unsigned char c) {
  // Codes outside 32..126 get the all-zero rows.
  if (c < kFirstChar || c > kLastChar) {
    return kBlank;
  }
  return kGlyphs[c - kFirstChar];
}
