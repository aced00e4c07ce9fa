// SPDX-License-Identifier: MIT
#include "plot_step.h"

#include <cstring>
#include <string_view>

#include "number_text.h"
#include "scene.h"
#include "trunc_to_int.h"

namespace {

constexpr int kFieldDigits = 3;

struct Gauge {
  std::int32_t originX;
  std::int32_t originY;
  double pixelsPerUnit;
  Colour colour;
};

// Acceleration in AU/year^2 and velocity in AU/year, mirrored like the orbit.
constexpr Gauge kAccelerationGauge{400, 390, 0.5, kGreen};
constexpr Gauge kVelocityGauge{550, 390, 4, kYellow};

// A field shows the first `cells` characters of its text; blank cells cover
// whatever a longer previous value left there.
void DrawField(Canvas& canvas, std::int32_t x, std::int32_t y, const char* text, int cells) {
  char field[FormatBufferSize(kFieldDigits)];
  const std::size_t length = std::strlen(text);
  for (int i = 0; i < cells; ++i) {
    field[i] = static_cast<std::size_t>(i) < length ? text[i] : ' ';
  }
  canvas.Text(x, y, std::string_view(field, static_cast<std::size_t>(cells)));
}

// Each offset is truncated on its own before it moves off the origin.
ScreenPoint VectorTip(const Gauge& gauge, double vx, double vy) {
  return {WrappingSub(gauge.originX, TruncToInt(gauge.pixelsPerUnit * vx)),
          WrappingAdd(TruncToInt(gauge.pixelsPerUnit * vy), gauge.originY)};
}

void DrawVector(Canvas& canvas, const Gauge& gauge, double oldX, double oldY, double newX,
                double newY) {
  {
    const SelectedPen eraser(canvas, {kBlack, 2});
    canvas.MoveTo(gauge.originX, gauge.originY);
    const ScreenPoint old = VectorTip(gauge, oldX, oldY);
    canvas.LineTo(old.x, old.y);
  }
  const SelectedPen pen(canvas, {gauge.colour, 2});
  canvas.MoveTo(gauge.originX, gauge.originY);
  canvas.Ellipse(gauge.originX - 3, gauge.originY - 3, gauge.originX + 3, gauge.originY + 3);
  const ScreenPoint tip = VectorTip(gauge, newX, newY);
  canvas.LineTo(tip.x, tip.y);
}

void DrawTrackSegment(Canvas& canvas, PlotMemory& plot) {
  if (plot.trackStarted != 0) {
    const SelectedPen pen(canvas, {kRed, 2});
    canvas.MoveTo(plot.prevX, plot.prevY);
    canvas.LineTo(plot.curX, plot.curY);
    return;
  }
  // The first segment of a track has no previous point: it runs, in black,
  // from wherever the pen stands, so it stays invisible on the background.
  const SelectedPen pen(canvas, {kBlack, 1});
  ++plot.trackStarted;
  canvas.LineTo(plot.curX, plot.curY);
}

void DrawValueFields(Canvas& canvas, const OrbitState& s) {
  char acceleration[FormatBufferSize(kFieldDigits)];
  char speed[FormatBufferSize(kFieldDigits)];
  char time[FormatBufferSize(kFieldDigits)];
  FormatNumberInto(AccelerationPercent(s), kFieldDigits, acceleration);
  FormatNumberInto(SpeedKms(s), kFieldDigits, speed);
  FormatNumberInto(s.t, kFieldDigits, time);
  DrawField(canvas, 345, 328, acceleration, 4);
  DrawField(canvas, 525, 328, speed, 4);
  DrawField(canvas, 25, 10, time, 3);
}

// At most one marker per point, however far t has run ahead of the markers.
bool DrawTimeMarker(Canvas& canvas, const PlotMemory& plot, OrbitState& s) {
  const SelectedPen pen(canvas, {kGray, 2});
  if (!(s.nextMarker < s.t)) {
    return false;
  }
  s.nextMarker = s.nextMarker + s.markerInterval;
  canvas.Ellipse(WrappingSub(plot.curX, 3), WrappingSub(plot.curY, 3), WrappingAdd(plot.curX, 3),
                 WrappingAdd(plot.curY, 3));
  return true;
}

}  // namespace

bool PlotStep(Canvas& canvas, PlotMemory& plot, OrbitState& s) {
  const ScreenPoint current = ToScreen(s.x, s.y);
  plot.curX = current.x;
  plot.curY = current.y;

  DrawTrackSegment(canvas, plot);
  DrawValueFields(canvas, s);
  const bool markerDrawn = DrawTimeMarker(canvas, plot, s);
  DrawVector(canvas, kAccelerationGauge, plot.prevAx, plot.prevAy, s.ax, s.ay);
  DrawVector(canvas, kVelocityGauge, plot.prevVx, plot.prevVy, s.vx, s.vy);

  plot.prevX = plot.curX;
  plot.prevY = plot.curY;
  plot.prevVx = s.vx;
  plot.prevVy = s.vy;
  plot.prevAx = s.ax;
  plot.prevAy = s.ay;
  return markerDrawn;
}
