// SPDX-License-Identifier: MIT
#pragma once

// The five values of a calculation, in the units the user types them in, with
// the values the program starts with. The window remembers them from one
// Start to the next; orbit-snapshot starts from the same defaults.
struct OrbitParams {
  double distance = 3.0;        // AU from the sun
  double speed = 10.0;          // km/s, at right angles to the line to the sun
  double duration = 3.0;        // years
  double timeStep = 0.001;      // years
  double markerInterval = 0.3;  // years between two time markers
};
