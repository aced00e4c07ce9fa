// SPDX-License-Identifier: MIT
#include "model/orbit_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

OrbitState Start(double x, double vy, double dt) {
  OrbitState s{};
  s.x = x;
  s.vy = vy;
  s.dt = dt;
  return s;
}

TEST(IntegrateStep, EarthLikeOrbitTakesAboutOneYear) {
  OrbitState s = Start(1, 29.85 * kAuYearPerKms, 0.001);
  double t = 0;
  double previousY = 0;
  int crossings = 0;
  while (crossings == 0 && t < 2) {
    previousY = s.y;
    IntegrateStep(s);
    t += s.dt;
    crossings += (previousY < 0 && s.y >= 0) ? 1 : 0;
  }
  EXPECT_NEAR(t, 1.0, 0.01);
  EXPECT_NEAR(s.x, 1.0, 0.01);
  EXPECT_NEAR(AccelerationPercent(s), 100.0, 2.0);
  EXPECT_NEAR(SpeedKms(s), 29.85, 0.3);
}

// The y component must use r^3 from before x moved; recomputing it after
// the x update would change ay in its last bits.
TEST(IntegrateStep, YComponentUsesDistanceFromStartOfStep) {
  OrbitState s{};
  s.x = 0.5;
  s.y = 0.25;
  s.vx = -40;
  s.vy = 3;
  s.dt = 0.01;
  const double r = std::sqrt(0.5 * 0.5 + 0.25 * 0.25);
  const double r3 = r * r * r;
  IntegrateStep(s);
  EXPECT_EQ(s.r, r);
  EXPECT_EQ(s.ay, (0.25 / r3) * -kSunGravity);
  const double movedR = std::sqrt(s.x * s.x + 0.25 * 0.25);
  EXPECT_NE(s.ay, (0.25 / (movedR * movedR * movedR)) * -kSunGravity);
}

TEST(IntegrateStep, AtTheSunValuesTurnNonFinite) {
  OrbitState s = Start(0, 0, 0.001);
  IntegrateStep(s);
  EXPECT_EQ(s.r, 0);
  EXPECT_TRUE(std::isnan(s.ax));
  EXPECT_TRUE(std::isnan(s.x));
  EXPECT_TRUE(std::isnan(s.vy));
  IntegrateStep(s);
  EXPECT_FALSE(std::isfinite(AccelerationPercent(s)));
}

TEST(IntegrateStep, ReadOutsAtOneAuAreOneHundredPercent) {
  OrbitState s = Start(1, 0, 0.001);
  IntegrateStep(s);
  EXPECT_EQ(AccelerationPercent(s), 100.0);
  s.vx = 0;
  s.vy = 2;
  EXPECT_EQ(SpeedKms(s), 9.5);
}

// Pins the exact state after 100000 steps of the Earth-like orbit, so that a
// reordered formula, a contracted multiply-add or a changed constant shows up.
// The values come from an independent evaluation of the same formulas.
TEST(IntegrateStep, HundredThousandStepsAreBitForBitReproducible) {
  OrbitState s = Start(1, 29.85 * kAuYearPerKms, 0.001);
  for (int i = 0; i < 100000; ++i) {
    IntegrateStep(s);
  }
  EXPECT_EQ(s.x, 0x1.e5addf70b0a9ap-1);
  EXPECT_EQ(s.y, -0x1.47537c2954d7dp-2);
  EXPECT_EQ(s.vx, 0x1.00a4e1eef60e8p+1);
  EXPECT_EQ(s.vy, 0x1.7cbe7640c8101p+2);
  EXPECT_EQ(s.ax, -0x1.2a0b1efbc0596p+5);
  EXPECT_EQ(s.ay, 0x1.9a145ac3ae589p+3);
  EXPECT_EQ(s.r, 0x1.0042f8d86a2f6p+0);
}

}  // namespace
