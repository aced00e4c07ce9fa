// SPDX-License-Identifier: MIT
#include "snapshot/slide_picture.h"

// Without light, the canvas row is returned as it is. Otherwise each pixel is mapped into row_,
// the cells of text boxes are mapped again so that black and white stay there, and boxes that
// reach past the canvas are clipped to its width.
const std::uint32_t* SlideRows::Row(int y) {
  const std::uint32_t* pixels = canvas_.pixels() + static_cast<std::size_t>(y) * width();
  if (!light_) {
    return pixels;
  }
  row_.resize(static_cast<std::size_t>(width()));
  for (int x = 0; x < width(); ++x) {
    row_[x] = LightPixel(pixels[x], false);
  }
  for (const RasterCanvas::TextBox& box : canvas_.textBoxes()) {
    if (y < box.top || y >= box.bottom) {
      continue;
    }
    const std::int64_t left = std::max<std::int64_t>(box.left, 0);
    const std::int64_t right = std::min<std::int64_t>(box.right, width());
    for (std::int64_t x = left; x < right; ++x) {
      row_[x] = LightPixel(pixels[x], true);
    }
  }
  return row_.data();
}
