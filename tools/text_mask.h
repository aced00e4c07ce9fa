// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a line of text puts ink, cropped to its inked pixels.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;

  bool at(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
};

// The text's outlines stretched until their ink covers exactly width x height
// pixels, filled without smoothing. For large letters, where outlines fill well.
TextMask TextFittedToBox(const std::string& text, const std::string& fontFile, int width,
                         int height);

// The text as the font's hinter draws it at pixelSize, without smoothing, with
// letterSpacing extra pixels after every letter. For small letters, which keep
// their shapes only on the hinted grid.
TextMask HintedText(const std::string& text, const std::string& fontFile, int pixelSize,
                    double letterSpacing);
