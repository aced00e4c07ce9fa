// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "view/raster_canvas.h"

// What --light and --scale do to a finished picture: read from the canvas row
// by row as a file is written, never part of the drawing.

// The projector palette: a white slide on which every colour stands out by at
// least 3:1 against white (the contrast asked of graphics on the web), in
// place of the black screen. Red already does (3.9:1) and stays; text cells
// stay black on white.
struct LightColour {
  Colour screen, slide;
};

inline constexpr LightColour kLightColours[] = {
    {kBlack, kWhite},    {kWhite, kBlack}, {kGreen, 0x008000},  // dark green, 5.1:1
    {kYellow, 0x0080A0},                                        // ochre, 3.8:1
    {kGray, 0x808080},                                          // dark gray, 4.0:1
};

// A pixel on the projector palette; in a text cell black and white stay.
constexpr std::uint32_t LightPixel(std::uint32_t pixel, bool inText) {
  for (const LightColour& light : kLightColours) {
    if (pixel == PixelOf(light.screen)) {
      return inText && (light.screen == kBlack || light.screen == kWhite) ? pixel
                                                                          : PixelOf(light.slide);
    }
  }
  return pixel;
}

// The canvas's rows as the slide shows them, on the projector palette when
// `light`.
class SlideRows {
 public:
  SlideRows(const RasterCanvas& canvas, bool light) : canvas_(canvas), light_(light) {}
  int width() const { return canvas_.width(); }
  int height() const { return canvas_.height(); }
  // Row y, valid until the next call.
  const std::uint32_t* Row(int y);

 private:
  const RasterCanvas& canvas_;
  bool light_;
  std::vector<std::uint32_t> row_;
};

// Each of `width` elements repeated `scale` times.
template <class Element>
Element* ScaleRow(const Element* row, int width, int scale, Element* out) {
  if (scale == 1) {
    return std::copy_n(row, width, out);
  }
  for (int x = 0; x < width; ++x) {
    for (int i = 0; i < scale; ++i) {
      *out++ = row[x];
    }
  }
  return out;
}
