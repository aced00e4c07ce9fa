// SPDX-License-Identifier: MIT
#pragma once

#include "model/orbit_state.h"

// The two-body figures of a state around the sun, with the program's own
// gravity constant kSunGravity (AU^3/year^2), for lessons on the orbit and on
// how well the integration step keeps its energy.
struct OrbitFigures {
  // Both NaN when the orbit is not bound (energy >= 0).
  double semiMajorAxis;  // AU
  double period;         // years
  double eccentricity;   // >= 1 when not bound
};

// Energy per unit mass, v^2/2 - mu/r, in AU^2/year^2.
double SpecificEnergy(const OrbitState& s);

OrbitFigures OrbitFiguresOf(const OrbitState& s);
