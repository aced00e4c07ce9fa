// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>

// The one particle. Distances in AU, time in years, velocity in AU/year,
// acceleration in AU/year^2. The program keeps a single instance, zero at start.
struct OrbitState {
  double x, y;
  double vx, vy;
  double ax, ay;  // from the latest integration step
  double r;       // distance at the start of the latest integration step
  double dt;
  double t;
  double duration;
  double markerInterval;
  double nextMarker;
  std::int32_t stepsPerPlot;
};

// Deliberately not the full 4*pi^2 = 39.47841760435743: the program's orbits
// and its "100 % at 1 AU" read-out are built on this rounded value.
inline constexpr double kSunGravity = 39.4784176;
// km/s per AU/year; the rounded 4.75 (not 4.74) is what the read-outs use.
inline constexpr double kKmsPerAuYear = 4.75;
// The double nearest 1/4.75, to turn typed km/s into AU/year.
inline constexpr double kAuYearPerKms = 0.21052631578947367;
// The double nearest 100 / kSunGravity: 1 AU from the sun reads as 100 %.
inline constexpr double kEarthPercentPerAuYear2 = 2.533029591338028;

// Semi-implicit Euler: each velocity component is updated first and its
// position moves with the new velocity, which keeps orbits closed over many
// revolutions. r3 is taken once, before x moves, and serves both components.
inline void IntegrateStep(OrbitState& s) {
  s.r = std::sqrt(s.x * s.x + s.y * s.y);
  const double r3 = s.r * s.r * s.r;

  s.ax = (s.x / r3) * -kSunGravity;
  s.vx = s.vx + s.ax * s.dt;
  s.x = s.x + s.vx * s.dt;

  s.ay = (s.y / r3) * -kSunGravity;
  s.vy = s.vy + s.ay * s.dt;
  s.y = s.y + s.vy * s.dt;
}

// n steps. They run on a copy that the compiler can keep in registers: on the
// record itself every step would store its values and load them back.
inline void IntegrateSteps(OrbitState& s, std::int32_t n) {
  OrbitState local = s;
  for (std::int32_t i = 0; i < n; ++i) {
    IntegrateStep(local);
  }
  s = local;
}

inline double AccelerationPercent(const OrbitState& s) {
  return std::sqrt(s.ax * s.ax + s.ay * s.ay) * kEarthPercentPerAuYear2;
}

inline double SpeedKms(const OrbitState& s) {
  return std::sqrt(s.vx * s.vx + s.vy * s.vy) * kKmsPerAuYear;
}
