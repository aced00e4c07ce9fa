// SPDX-License-Identifier: MIT
#pragma once

#include "view/raster_canvas.h"

// Where the start-up picture goes on the client area, and how much of it: one
// column and two rows fewer than the picture holds, which are black anyway.
inline constexpr int kStartupPictureX = 180;
inline constexpr int kStartupPictureY = 80;
inline constexpr int kStartupPictureWidth = 232;
inline constexpr int kStartupPictureHeight = 290;

// Copies the embedded start-up picture onto the canvas, once at start-up.
void DrawStartupPicture(RasterCanvas& canvas);
