// SPDX-License-Identifier: MIT
#include "view/scene.h"

#include "model/trunc_to_int.h"

namespace {

constexpr double kPixelsPerAu = 35;
constexpr double kSunX = 300;
constexpr double kSunY = 210;

}  // namespace

ScreenPoint ToScreen(double x, double y) {
  return {TruncToInt(kSunX - kPixelsPerAu * x), TruncToInt(kPixelsPerAu * y + kSunY)};
}

void DrawScene(Canvas& canvas, const OrbitState& s) {
  {
    // Declared brush first so that the pen is given back first.
    const SelectedBrush brush(canvas, {kBlack});
    const SelectedPen pen(canvas, {kWhite, 2});
    // The circle a circular orbit at the starting distance would follow; its
    // black inside also wipes the previous run's track there.
    canvas.Ellipse(TruncToInt(kSunX - kPixelsPerAu * s.x), TruncToInt(kSunY - kPixelsPerAu * s.x),
                   TruncToInt(kPixelsPerAu * s.x + kSunX), TruncToInt(kPixelsPerAu * s.x + kSunY));
    for (const PanelBox& panel : kGaugePanels) {
      canvas.Rectangle(panel.left, panel.top, panel.right, panel.bottom);
    }
  }
  const SelectedPen sunPen(canvas, {kYellow, 3});
  canvas.Ellipse(297, 207, 303, 213);
}

void DrawLabels(Canvas& canvas) {
  canvas.Text(355, 312, "Acceleration");
  canvas.Text(530, 312, "Velocity");
  canvas.Text(373, 328, kAccelerationUnit);
  canvas.Text(553, 328, kSpeedUnit);
  canvas.Text(55, 10, kTimeUnit);
  canvas.Text(5, 10, kTimeLabel);
}
