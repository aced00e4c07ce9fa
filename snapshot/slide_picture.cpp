// SPDX-License-Identifier: MIT
#include "snapshot/slide_picture.h"

Picture SlidePicture(const std::uint32_t* pixels, int width, int height, int scale, bool light) {
  Picture picture{width * scale, height * scale, ScaleBlocks(pixels, width, height, scale)};
  if (light) {
    for (std::uint32_t& pixel : picture.pixels) {
      pixel = LightPixel(pixel);
    }
  }
  return picture;
}
