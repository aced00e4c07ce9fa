// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The text face: every character is a cell of 7 x 14 pixels.
inline constexpr int kGlyphWidth = 7;
inline constexpr int kGlyphHeight = 14;

// The rows of one character's cell, top first; bit 6 of a row is its leftmost
// pixel and a set bit is ink. Characters without a glyph give a blank cell.
const std::uint8_t* GlyphRows(unsigned char c);
