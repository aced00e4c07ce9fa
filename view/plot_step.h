// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "canvas.h"
#include "orbit_state.h"

// What the plot remembers from one point to the next, for the program's whole
// life. Only trackStarted is cleared for a new calculation.
struct PlotMemory {
  std::int32_t curX, curY;
  std::int32_t prevX, prevY;
  double prevVx, prevVy;
  double prevAx, prevAy;
  std::int32_t trackStarted;
};

// Draws one plotted point: the next piece of the track, the three value
// fields, a time marker when one is due (advancing s.nextMarker), and the
// acceleration and velocity vectors in their panels. Returns whether it drew
// a time marker: with an interval of 0 or less nextMarker need not change.
bool PlotStep(Canvas& canvas, PlotMemory& plot, OrbitState& s);
