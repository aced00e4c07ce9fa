// SPDX-License-Identifier: MIT
#include "view/plot_step.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/trunc_to_int.h"
#include "view/bitmap_font.h"
#include "view/number_text/number_text.h"
#include "view/scene.h"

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

struct Field {
  std::int32_t x, y;
  int cells;
};

constexpr Field kAccelerationField{345, 328, 4};
constexpr Field kSpeedField{525, 328, 4};
constexpr Field kTimeField{25, 10, 3};

// A field shows the first `cells` characters of its text; blank cells cover
// whatever a longer previous value left there.
using FieldCells = char[FormatBufferSize(kFieldDigits)];

std::string_view FieldText(const Field& where, double value, FieldCells& field) {
  FieldCells text;
  FormatNumberInto(value, kFieldDigits, text);
  const std::size_t length = std::strlen(text);
  for (int i = 0; i < where.cells; ++i) {
    field[i] = static_cast<std::size_t>(i) < length ? text[i] : ' ';
  }
  return std::string_view(field, static_cast<std::size_t>(where.cells));
}

void DrawField(Canvas& canvas, const Field& where, double value) {
  FieldCells field;
  canvas.Text(where.x, where.y, FieldText(where, value, field));
}

// A field's text without the blank cells, for reading out.
std::string ReadoutText(const Field& where, double value) {
  FieldCells field;
  const std::string_view text = FieldText(where, value, field);
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

// The values a point shows in its fields.
struct FieldValues {
  double acceleration, speed, t;
};

FieldValues FieldValuesOf(const OrbitState& s) {
  return {AccelerationPercent(s), SpeedKms(s), s.t};
}

void DrawValueFields(Canvas& canvas, const FieldValues& values) {
  DrawField(canvas, kAccelerationField, values.acceleration);
  DrawField(canvas, kSpeedField, values.speed);
  DrawField(canvas, kTimeField, values.t);
}

}  // namespace

ReadoutTexts ReadoutTextsOf(const PlotMemory& plot) {
  OrbitState shown{};
  shown.t = plot.prevT;
  shown.vx = plot.prevVx;
  shown.vy = plot.prevVy;
  shown.ax = plot.prevAx;
  shown.ay = plot.prevAy;
  const FieldValues values = FieldValuesOf(shown);
  // The time's unit stands a cell's width after its three cells.
  return {
      std::string(kTimeLabel) + ReadoutText(kTimeField, values.t) + " " + std::string(kTimeUnit),
      ReadoutText(kAccelerationField, values.acceleration) + std::string(kAccelerationUnit),
      ReadoutText(kSpeedField, values.speed) + std::string(kSpeedUnit)};
}

namespace {

// Each offset is truncated on its own before it moves off the origin.
ScreenPoint VectorTip(const Gauge& gauge, double vx, double vy) {
  return {WrappingSub(gauge.originX, TruncToInt(gauge.pixelsPerUnit * vx)),
          WrappingAdd(TruncToInt(gauge.pixelsPerUnit * vy), gauge.originY)};
}

void DrawVector(Canvas& canvas, const Gauge& gauge, ScreenPoint old, ScreenPoint tip) {
  {
    const SelectedPen eraser(canvas, {kBlack, 2});
    canvas.MoveTo(gauge.originX, gauge.originY);
    canvas.LineTo(old.x, old.y);
  }
  const SelectedPen pen(canvas, {gauge.colour, 2});
  canvas.MoveTo(gauge.originX, gauge.originY);
  canvas.Ellipse(gauge.originX - 3, gauge.originY - 3, gauge.originX + 3, gauge.originY + 3);
  canvas.LineTo(tip.x, tip.y);
}

// Sets the current point, ToScreen of the state, and draws the track up to it.
void DrawTrackSegment(Canvas& canvas, PlotMemory& plot, ScreenPoint current) {
  plot.curX = current.x;
  plot.curY = current.y;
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

struct MarkerBox {
  std::int32_t left, top, right, bottom;
};

MarkerBox MarkerAt(ScreenPoint point) {
  return {WrappingSub(point.x, 3), WrappingSub(point.y, 3), WrappingAdd(point.x, 3),
          WrappingAdd(point.y, 3)};
}

void DrawMarker(Canvas& canvas, const MarkerBox& box) {
  canvas.Ellipse(box.left, box.top, box.right, box.bottom);
}

// At most one marker per point, however far t has run ahead of the markers.
bool DrawTimeMarker(Canvas& canvas, const PlotMemory& plot, OrbitState& s) {
  const SelectedPen pen(canvas, {kGray, 2});
  if (!(s.nextMarker < s.t)) {
    return false;
  }
  s.nextMarker = s.nextMarker + s.markerInterval;
  DrawMarker(canvas, MarkerAt({plot.curX, plot.curY}));
  return true;
}

void RememberPoint(PlotMemory& plot, const OrbitState& s) {
  plot.prevX = plot.curX;
  plot.prevY = plot.curY;
  plot.prevVx = s.vx;
  plot.prevVy = s.vy;
  plot.prevAx = s.ax;
  plot.prevAy = s.ay;
  plot.prevT = s.t;
}

}  // namespace

bool PlotStep(Canvas& canvas, PlotMemory& plot, OrbitState& s) {
  DrawTrackSegment(canvas, plot, ToScreen(s.x, s.y));
  DrawValueFields(canvas, FieldValuesOf(s));
  const bool markerDrawn = DrawTimeMarker(canvas, plot, s);
  DrawVector(canvas, kAccelerationGauge, VectorTip(kAccelerationGauge, plot.prevAx, plot.prevAy),
             VectorTip(kAccelerationGauge, s.ax, s.ay));
  DrawVector(canvas, kVelocityGauge, VectorTip(kVelocityGauge, plot.prevVx, plot.prevVy),
             VectorTip(kVelocityGauge, s.vx, s.vy));
  RememberPoint(plot, s);
  return markerDrawn;
}

// Why LazyPlot's picture is PlotStep's, pixel for pixel.
//
// Every canvas call paints a set of pixels, each with a colour fixed by the
// call and the pen and brush in force (the same in both pictures: every
// drawing here gives back the pen it selected), whatever the pixel held
// before. So a pixel shows the colour of the last call that painted it.
//
// A point draws, in order: track T, fields F, marker M (when due), then the
// acceleration and velocity vectors A and V. Step leaves out F at every point,
// and a vector whose tip stays where this plot last drew it. Flush after
// point j draws F(j), M(j), A(j) and V(j), the last calls PlotStep made.
// - Pixels in a field: F(j) paints all of them (opaque cells, inside the
//   surface), so only what comes after it counts: M(j), A(j) and V(j), which
//   Flush draws after it in the same order.
// - A vector standing at tip t covers its disc and its line to t. Drawing it
//   from t to t again paints just those pixels, in the colours they got when
//   it was drawn at t. Whatever Step does instead, these pixels are painted
//   again, in both pictures alike, before anyone looks: by the next vector of
//   that gauge that Step does draw (it erases the line to t and draws the
//   disc), or by Flush. Every other call is the same in both pictures. So
//   between frames the two pictures differ only inside the fields and on the
//   pixels of vectors left out, and Flush paints all of these again, in the
//   order PlotStep's last calls did: what the track, a marker or the other
//   vector drew over them meanwhile comes out as it does in PlotStep's.
// - The pen's position only matters to the first, hidden segment after a
//   Start, which draws from wherever the pen stands; Flush ends with V(j), so
//   the pen stands at the velocity tip, as after PlotStep.

// Vectors that move within their empty panel.
//
// A panel's free area is its black inside below the fields: nothing but the
// gauge's vector draws there unless the track, a marker or the other gauge's
// vector reaches in (the two free areas are apart). While nothing else has
// drawn there since the scene, the area holds black and the vector standing
// at its tip, and PlotStep's vectors, each erasing the last, leave black
// wherever a vector passed but for the last one's disc and line. So a vector
// that stays in the free area need not be drawn at every point: erasing the
// one drawn last and drawing the newest leaves the same pixels, at any later
// point. The vector is held back until Flush, or drawn the moment anything
// else is about to draw in its free area (the track, a marker, the other
// vector, or itself leaving it), as far as PlotStep would have drawn it by
// then. From there on the gauge is drawn as the rest of this note says,
// until the next scene empties the panel again.

namespace {

constexpr Gauge kGauges[2] = {kAccelerationGauge, kVelocityGauge};

// Pixels from left to right and top to bottom, both included.
struct Area {
  std::int64_t left, top, right, bottom;
};

bool Touches(const Area& a, const Area& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Inside(const Area& a, const Area& b) {
  return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

Area Union(const Area& a, const Area& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// A pen of width 2 reaches one pixel up and left of its path.
Area WideLineArea(ScreenPoint from, ScreenPoint to) {
  return {std::int64_t{std::min(from.x, to.x)} - 1, std::int64_t{std::min(from.y, to.y)} - 1,
          std::max(from.x, to.x), std::max(from.y, to.y)};
}

// A figure's box drawn with a pen of width 2, with room to spare.
Area WideFigureArea(const MarkerBox& box) {
  return WideLineArea({box.left, box.top}, {box.right, box.bottom});
}

Area VectorArea(const Gauge& gauge, ScreenPoint old, ScreenPoint tip) {
  const ScreenPoint origin{gauge.originX, gauge.originY};
  const Area disc = WideFigureArea(MarkerAt(origin));
  return Union(Union(WideLineArea(origin, old), WideLineArea(origin, tip)), disc);
}

// Inside the panel's outline (its pen of width 2 covers the box's first and
// last two rows and columns but for the top-left ones), below the fields and
// the labels beside them.
constexpr Area FreeArea(const PanelBox& panel) {
  return {panel.left + 1, kAccelerationField.y + kGlyphHeight, panel.right - 3, panel.bottom - 3};
}

constexpr Area kFreeAreas[2] = {FreeArea(kGaugePanels[0]), FreeArea(kGaugePanels[1])};

static_assert(kSpeedField.y == kAccelerationField.y);
static_assert(!(kFreeAreas[0].right >= kFreeAreas[1].left));

}  // namespace

void LazyPlot::SceneDrawn() {
  panels_[0] = panels_[1] = Panel::kEmpty;
}

// Brings a held vector to `tip`, where PlotStep has it at this moment, and
// stops holding the gauge's vectors back.
void LazyPlot::Settle(Canvas& canvas, int gauge, ScreenPoint tip) {
  if (panels_[gauge] == Panel::kHeld) {
    DrawVector(canvas, kGauges[gauge], drawnTips_[gauge], tip);
    drawn_[gauge] = true;
    drawnTips_[gauge] = tip;
  }
  panels_[gauge] = Panel::kUnknown;
}

bool LazyPlot::Step(Canvas& canvas, PlotMemory& plot, OrbitState& s) {
  changes_[0] = {VectorTip(kAccelerationGauge, plot.prevAx, plot.prevAy),
                 VectorTip(kAccelerationGauge, s.ax, s.ay)};
  changes_[1] = {VectorTip(kVelocityGauge, plot.prevVx, plot.prevVy),
                 VectorTip(kVelocityGauge, s.vx, s.vy)};
  // Where PlotStep's vectors stand until this point draws them.
  const ScreenPoint standing[2] = {changes_[0].old, changes_[1].old};
  auto settleWhereTouched = [&](const Area& area) {
    for (int gauge = 0; gauge < 2; ++gauge) {
      if (panels_[gauge] != Panel::kUnknown && Touches(area, kFreeAreas[gauge])) {
        Settle(canvas, gauge, standing[gauge]);
      }
    }
  };
  const ScreenPoint current = ToScreen(s.x, s.y);
  // A first segment starts wherever the pen is.
  const Area everywhere{INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX};
  settleWhereTouched(plot.trackStarted != 0 ? WideLineArea({plot.prevX, plot.prevY}, current)
                                            : everywhere);
  DrawTrackSegment(canvas, plot, current);
  // Selecting the marker's pen for nothing changes no pixel.
  const bool markerDue = s.nextMarker < s.t;
  if (markerDue) {
    settleWhereTouched(WideFigureArea(MarkerAt(current)));
  }
  markerDrawn_ = markerDue && DrawTimeMarker(canvas, plot, s);
  markerAt_ = current;
  for (int gauge = 0; gauge < 2; ++gauge) {
    const VectorChange& change = changes_[gauge];
    const Gauge& drawing = kGauges[gauge];
    const ScreenPoint origin{drawing.originX, drawing.originY};
    if (panels_[gauge] == Panel::kEmpty) {
      const bool stays = Inside(WideLineArea(origin, change.old), kFreeAreas[gauge]) &&
                         Inside(WideLineArea(origin, change.tip), kFreeAreas[gauge]);
      panels_[gauge] = stays ? Panel::kHeld : Panel::kUnknown;
      drawn_[gauge] = true;
      drawnTips_[gauge] = change.old;
    }
    if (panels_[gauge] == Panel::kHeld &&
        Inside(WideLineArea(origin, change.tip), kFreeAreas[gauge])) {
      continue;
    }
    const ScreenPoint from = panels_[gauge] == Panel::kHeld ? drawnTips_[gauge] : change.old;
    // The other gauge's vector stands where PlotStep has it now: the
    // velocity's at the last point while the acceleration's is drawn, the
    // acceleration's at this one while the velocity's is.
    const int other = 1 - gauge;
    const ScreenPoint otherTips[2] = {changes_[0].tip, standing[1]};
    if (panels_[other] != Panel::kUnknown &&
        Touches(VectorArea(drawing, from, change.tip), kFreeAreas[other])) {
      Settle(canvas, other, otherTips[other]);
    }
    const bool standsDrawn = panels_[gauge] == Panel::kUnknown && drawn_[gauge] &&
                             change.old == change.tip && drawnTips_[gauge] == change.tip;
    panels_[gauge] = Panel::kUnknown;
    if (!standsDrawn) {
      DrawVector(canvas, drawing, from, change.tip);
      drawn_[gauge] = true;
      drawnTips_[gauge] = change.tip;
    }
  }
  RememberPoint(plot, s);
  shown_ = s;
  pending_ = true;
  return markerDrawn_;
}

void LazyPlot::Flush(Canvas& canvas) {
  if (!pending_) {
    return;
  }
  pending_ = false;
  DrawValueFields(canvas, FieldValuesOf(shown_));
  if (markerDrawn_) {
    const SelectedPen pen(canvas, {kGray, 2});
    DrawMarker(canvas, MarkerAt(markerAt_));
  }
  for (int gauge = 0; gauge < 2; ++gauge) {
    const ScreenPoint from =
        panels_[gauge] == Panel::kHeld ? drawnTips_[gauge] : changes_[gauge].old;
    DrawVector(canvas, kGauges[gauge], from, changes_[gauge].tip);
    drawnTips_[gauge] = changes_[gauge].tip;
  }
}
