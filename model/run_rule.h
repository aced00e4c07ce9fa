// SPDX-License-Identifier: MIT
#pragma once

#include "model/orbit_params.h"

// Simulated time aimed at between two plotted points.
inline constexpr double kPlotSpacing = 0.02;

// Why values cannot complete a run. Each front end words its own message.
struct RunRefusal {
  // Not positive, not finite, or so small that the steps of one plotted
  // point no longer fit a 32-bit count: the time would never advance.
  bool timeStep = false;
  // Not finite: the run could never reach it.
  bool duration = false;

  explicit operator bool() const { return timeStep || duration; }
};

// A step a run can finish with: positive, finite, and with a batch size of at
// least one that fits in 32 bits.
bool StepCanCompleteRun(double dt);
// The bound that rule puts on a step: the largest step it refuses, every
// larger one (about 9.3e-12 years) it accepts. For the messages that say so.
double SmallestRunStep();

RunRefusal RefusalOf(const OrbitParams& values);
