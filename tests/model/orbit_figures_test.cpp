// SPDX-License-Identifier: MIT
#include "model/orbit_figures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The textbook route, in long double: energy and angular momentum give the
// eccentricity, vis-viva gives the semi-major axis, Kepler's third law the
// period.
struct Expected {
  long double energy, semiMajorAxis, eccentricity, period;
};

Expected Textbook(const OrbitState& s) {
  const long double mu = kSunGravity;
  const long double x = s.x, y = s.y, vx = s.vx, vy = s.vy;
  const long double r = std::sqrt(x * x + y * y);
  const long double v2 = vx * vx + vy * vy;
  const long double energy = v2 / 2 - mu / r;
  const long double h = x * vy - y * vx;
  // This is the square of the eccentricity; rounding can leave it just below zero for a circular
  // orbit, so the return clamps it at zero before the root instead of letting the root give NaN.
  const long double underRoot = 1 + 2 * energy * h * h / (mu * mu);
  // For the unbound rows the denominator is zero or negative, so this reference axis and its
  // period are never compared there.
  const long double a = 1 / (2 / r - v2 / mu);
  const long double pi = 3.14159265358979323846264338327950288L;
  return {energy, a, std::sqrt(underRoot > 0 ? underRoot : 0), 2 * pi * std::sqrt(a * a * a / mu)};
}

// The other fields stay zero, so only position and velocity feed both the textbook route and the
// figures under test.
OrbitState State(double x, double y, double vx, double vy) {
  OrbitState s{};
  s.x = x;
  s.y = y;
  s.vx = vx;
  s.vy = vy;
  return s;
}

TEST(OrbitFigures, MatchTheTextbookFormulas) {
  const struct {
    const char* name;
    OrbitState state;
    bool bound;
  } rows[] = {
      {"default start", State(3, 0, 0, 10 * kAuYearPerKms), true},
      {"circular at 1 AU", State(1, 0, 0, std::sqrt(kSunGravity)), true},
      {"circular at 7 AU", State(7, 0, 0, std::sqrt(kSunGravity / 7)), true},
      {"tilted ellipse", State(-1.5, 2.25, 3.5, -1.75), true},
      {"unbound", State(1, 0, 0, 60 * kAuYearPerKms), false},
      {"unbound, moving out", State(0.5, -0.5, 9, 7), false},
  };
  // The bound flag picks the checks: a bound row compares axis and period, an unbound row expects
  // both to be NaN.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Expected expected = Textbook(row.state);
    const OrbitFigures figures = OrbitFiguresOf(row.state);
    // The tolerance scales with the energy's size, so rows of very different energy get the same
    // relative accuracy.
    EXPECT_NEAR(SpecificEnergy(row.state), expected.energy,
                1e-9 * std::fabs(static_cast<double>(expected.energy)));
    // This tolerance is absolute because a circular orbit's eccentricity is near zero, where a
    // relative tolerance would shrink to nothing.
    EXPECT_NEAR(figures.eccentricity, expected.eccentricity, 1e-9);
    if (row.bound) {
      EXPECT_LT(figures.eccentricity, 1);
      EXPECT_NEAR(figures.semiMajorAxis, expected.semiMajorAxis,
                  1e-9 * static_cast<double>(expected.semiMajorAxis));
      EXPECT_NEAR(figures.period, expected.period, 1e-9 * static_cast<double>(expected.period));
    } else {
      EXPECT_GE(figures.eccentricity, 1);
      EXPECT_TRUE(std::isnan(figures.semiMajorAxis));
      EXPECT_TRUE(std::isnan(figures.period));
    }
  }
}

// With the program's constant, 1 AU at the circular speed is a one-year
// orbit, to the digits the constant carries.
TEST(OrbitFigures, CircularOrbitAtOneAuTakesAYear) {
  // At r = 1 the circular speed sqrt(mu / r) is just sqrt(mu).
  const OrbitFigures figures = OrbitFiguresOf(State(1, 0, 0, std::sqrt(kSunGravity)));
  EXPECT_NEAR(figures.semiMajorAxis, 1, 1e-15);
  EXPECT_NEAR(figures.period, 1, 1e-8);
  EXPECT_LT(figures.eccentricity, 1e-15);
}

}  // namespace
