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

// The boxes of the acceleration and velocity panels, right and bottom
// exclusive: black inside a white outline drawn with a pen of width 2.
struct PanelBox {
  std::int32_t left, top, right, bottom;
};
inline constexpr PanelBox kGaugePanels[2] = {{320, 320, 470, 430}, {475, 320, 630, 430}};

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
