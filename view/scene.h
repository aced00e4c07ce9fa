// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "model/orbit_state.h"
#include "view/canvas.h"

struct ScreenPoint {
  std::int32_t x;
  std::int32_t y;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// 35 pixels per AU around the sun at (300, 210); x runs to the left.
ScreenPoint ToScreen(double x, double y);

// The reference circle at the starting distance s.x, the two gauge panels and
// the sun.
void DrawScene(Canvas& canvas, const OrbitState& s);

// The fixed texts beside the read-outs.
inline constexpr std::string_view kTimeLabel = "t= ";
inline constexpr std::string_view kTimeUnit = "yrs";
inline constexpr std::string_view kAccelerationUnit = " % of Earth's";
inline constexpr std::string_view kSpeedUnit = " km/s";

// The six fixed texts around the panels and the time read-out.
void DrawLabels(Canvas& canvas);
