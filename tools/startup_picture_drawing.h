// SPDX-License-Identifier: MIT
#pragma once

#include "tools/indexed_picture.h"

// The start-up picture, 233 x 292 pixels in the 16 colours of kPicturePalette:
// the title, a monitor showing a ringed planet, and two credit lines.
IndexedPicture DrawStartupPicture();
