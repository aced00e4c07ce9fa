// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "model/orbit_state.h"
#include "view/canvas.h"
#include "view/scene.h"

// What the plot remembers from one point to the next, for the program's whole
// life. Only trackStarted is cleared for a new calculation.
struct PlotMemory {
  std::int32_t curX, curY;
  std::int32_t prevX, prevY;
  double prevVx, prevVy;
  double prevAx, prevAy;
  std::int32_t trackStarted;
  // The time of the point the picture shows.
  double prevT;
};

// Draws one plotted point: the next piece of the track, the three value
// fields, a time marker when one is due (advancing s.nextMarker), and the
// acceleration and velocity vectors in their panels. Returns whether it drew
// a time marker: with an interval of 0 or less nextMarker need not change.
bool PlotStep(Canvas& canvas, PlotMemory& plot, OrbitState& s);

// The three read-outs of the last plotted point, which the picture shows once
// flushed, each as it reads with the fixed text beside it in the picture:
// "t= 2.9 yrs", "16.1 % of Earth's", "14.9 km/s".
struct ReadoutTexts {
  std::string time, acceleration, speed;
};
ReadoutTexts ReadoutTextsOf(const PlotMemory& plot);

// Plots points as PlotStep does, less the drawing nobody can see before the
// picture is next shown: the value fields, vectors that would be drawn again
// where they stand, and vectors that move within the empty part of their
// panel. Flush brings the canvas to the very pixels PlotStep at every point
// would have left, with the pen where it would stand. Flush before the
// picture is shown or read, and before anything else draws on the canvas.
class LazyPlot {
 public:
  // One point; returns whether it drew a time marker, as PlotStep does.
  bool Step(Canvas& canvas, PlotMemory& plot, OrbitState& s);
  void Flush(Canvas& canvas);
  // Says that the scene has just been drawn, its gauge panels empty.
  void SceneDrawn();

 private:
  // A vector as one point draws it: the old one erased, the new one drawn.
  struct VectorChange {
    ScreenPoint old, tip;
  };
  // What this plot knows of a gauge's panel.
  enum class Panel {
    kUnknown,  // vectors are drawn as they change
    kEmpty,    // black below the fields, since the scene was drawn
    kHeld,     // black below the fields but for the vector at drawnTips_
  };

  void Settle(Canvas& canvas, int gauge, ScreenPoint tip);

  // Where this plot last drew each gauge's vector.
  bool drawn_[2] = {false, false};
  ScreenPoint drawnTips_[2]{};
  Panel panels_[2] = {Panel::kUnknown, Panel::kUnknown};
  // What the last point drew after its fields, for Flush to draw again.
  bool pending_ = false;
  OrbitState shown_{};
  bool markerDrawn_ = false;
  ScreenPoint markerAt_{};
  VectorChange changes_[2]{};
};
