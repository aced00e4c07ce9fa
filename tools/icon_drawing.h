// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "tools/indexed_picture.h"

struct IconDrawing {
  IndexedPicture colours{32, 32};
  std::vector<std::uint8_t> mask;  // 1 where the pixel is transparent
};

// The program icon: a yellow globe with an olive ring seen almost edge-on.
IconDrawing DrawIcon();
