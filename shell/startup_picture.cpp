// SPDX-License-Identifier: MIT
#include "shell/startup_picture.h"

#include <algorithm>

#include "resources/binary_resources.h"
#include "resources/dib.h"
#include "resources/resource_names.h"

void DrawStartupPicture(RasterCanvas& canvas) {
  const DecodedImage picture = DecodeDib(FindBitmap(kStartupPictureName));
  // A bitmap that is missing or does not decode leaves the canvas as it was.
  if (picture.empty()) {
    return;
  }
  // The last argument is the full picture width, so each row starts at its right place even when
  // fewer columns are copied.
  canvas.Blit(kStartupPictureX, kStartupPictureY, std::min(kStartupPictureWidth, picture.width),
              std::min(kStartupPictureHeight, picture.height), picture.pixels.data(),
              picture.width);
}
