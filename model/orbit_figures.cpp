// SPDX-License-Identifier: MIT
#include "model/orbit_figures.h"

#include <cmath>
#include <limits>
#include <numbers>

double SpecificEnergy(const OrbitState& s) {
  const double r = std::sqrt(s.x * s.x + s.y * s.y);
  return (s.vx * s.vx + s.vy * s.vy) / 2 - kSunGravity / r;
}

OrbitFigures OrbitFiguresOf(const OrbitState& s) {
  const double r = std::sqrt(s.x * s.x + s.y * s.y);
  const double energy = SpecificEnergy(s);
  // Angular momentum per unit mass, along z.
  const double h = s.x * s.vy - s.y * s.vx;
  // The eccentricity vector v x h / mu - r / |r|. Its length is
  // sqrt(1 + 2 E h^2 / mu^2), but that form loses half the digits near a
  // circle, where the sum under the root cancels to rounding noise.
  const double ex = s.vy * h / kSunGravity - s.x / r;
  const double ey = -s.vx * h / kSunGravity - s.y / r;
  OrbitFigures figures{};
  figures.eccentricity = std::hypot(ex, ey);
  if (energy < 0) {
    figures.semiMajorAxis = -kSunGravity / (2 * energy);
    figures.period = 2 * std::numbers::pi *
                     std::sqrt(figures.semiMajorAxis * figures.semiMajorAxis *
                               figures.semiMajorAxis / kSunGravity);
  } else {
    figures.semiMajorAxis = std::numeric_limits<double>::quiet_NaN();
    figures.period = std::numeric_limits<double>::quiet_NaN();
  }
  return figures;
}
