// SPDX-License-Identifier: MIT
#include "view/scene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/trunc_to_int.h"
#include "tests/support/recording_canvas.h"

namespace {

using Calls = std::vector<std::string>;

TEST(ToScreen, MapsAuToMirroredPixelsAroundTheSun) {
  const struct {
    double x, y;
    std::int32_t px, py;
  } rows[] = {
      {0, 0, 300, 210},
      {3, 0, 195, 210},
      {2.9990787861792723, 0.042101168414959464, 195, 211},
      {-1, 1, 335, 245},
      {0.01, -0.01, 299, 209},  // the whole expression is truncated
      {1e9, 0, TruncToInt(300 - 35e9), 210},
      {std::numeric_limits<double>::quiet_NaN(), 1e300, 0, 0},
  };
  for (const auto& row : rows) {
    // Every row fits px = trunc(300 - 35x) and py = trunc(210 + 35y). For example, (-1, 1) gives
    // 300 + 35 = 335 and 210 + 35 = 245, and (0.01, -0.01) gives 299.65 and 209.65, which become
    // 299 and 209.
    const ScreenPoint p = ToScreen(row.x, row.y);
    EXPECT_EQ(p.x, row.px) << row.x;
    EXPECT_EQ(p.y, row.py) << row.y;
  }
}

TEST(DrawScene, DrawsCircleThenPanelsThenSun) {
  OrbitState s{};
  s.x = 3;
  RecordingCanvas canvas;
  // With x = 3 the circle's radius is 35 * 3 = 105 around (300, 210), giving the box 195..405 by
  // 105..315. The sun is a radius-3 ellipse at the same centre. Each pen and brush is put back
  // after its part is drawn.
  DrawScene(canvas, s);
  const Calls expected = {
      "brush 000000",
      "pen FFFFFF 2",
      "ellipse 195 105 405 315",
      "rectangle 320 320 470 430",
      "rectangle 475 320 630 430",
      "pen 000000 1",
      "brush FFFFFF",
      "pen 00FFFF 3",
      "ellipse 297 207 303 213",
      "pen 000000 1",
  };
  EXPECT_EQ(canvas.calls, expected);
}

// For x = 4 the radius is 140, so the box is 300 ± 140 by 210 ± 140. A negative x mirrors the
// corners, so left becomes greater than right.
TEST(DrawScene, CircleBoxFollowsTheStartingDistance) {
  const struct {
    double x;
    const char* ellipse;
  } rows[] = {
      {3, "ellipse 195 105 405 315"},
      {4, "ellipse 160 70 440 350"},    // overlaps the panel drawn after it
      {-3, "ellipse 405 315 195 105"},  // the canvas normalises the box
      {7, "ellipse 55 -35 545 455"},    // runs off the top
      {0.01, "ellipse 299 209 300 210"},
  };
  for (const auto& row : rows) {
    OrbitState s{};
    s.x = row.x;
    RecordingCanvas canvas;
    DrawScene(canvas, s);
    // Index 2 is the ellipse because the brush and pen selections come first.
    EXPECT_EQ(canvas.calls[2], row.ellipse);
  }
}

TEST(DrawLabels, WritesTheSixFixedTexts) {
  RecordingCanvas canvas;
  // No pen or brush is selected here, so only the six text calls are recorded.
  DrawLabels(canvas);
  const Calls expected = {
      "text 355 312 [Acceleration]", "text 530 312 [Velocity]", "text 373 328 [ % of Earth's]",
      "text 553 328 [ km/s]",        "text 55 10 [yrs]",        "text 5 10 [t= ]",
  };
  EXPECT_EQ(canvas.calls, expected);
}

}  // namespace
