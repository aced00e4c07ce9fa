// SPDX-License-Identifier: MIT
#include "view/run_drawing.h"

#include "model/steady_clock.h"
#include "view/scene.h"

PlotCounts BeginCalculation(Canvas& canvas, PlotMemory& plot, OrbitState& s,
                            const OrbitParams& values) {
  SetStartingValues(s, values);
  plot.trackStarted = 0;
  const bool markerDrawn = PlotStep(canvas, plot, s);
  // The starting point always counts as one point, and as one marker only when PlotStep reports
  // drawing one.
  return PlotCounts{1, markerDrawn ? 1 : 0};
}

void DrawnRun::Begin(OrbitState& s, const OrbitParams& values) {
  const PlotCounts started = BeginCalculation(canvas_, plot_, s, values);
  counts_.points += started.points;
  counts_.markers += started.markers;
  Started(s);
}

void DrawnRun::Scene(const OrbitState& s) {
  // Pending lazy points must land before the scene draws over the canvas, or they would later
  // paint over it.
  Flush();
  DrawScene(canvas_, s);
  DrawLabels(canvas_);
  lazy_.SceneDrawn();
}

bool DrawnRun::PlotPoint(OrbitState& s) {
  ++counts_.points;
  // A true result means this point drew a marker, so it is counted like the starting one.
  if (lazy_.Step(canvas_, plot_, s)) {
    ++counts_.markers;
  }
  return AfterPoint(s);
}

std::int64_t DrawnRun::Nanoseconds() {
  return SteadyNanoseconds();
}

RunResult DrawWholeRun(DrawnRun& drawing, OrbitState& s, const OrbitParams& values) {
  drawing.Begin(s, values);
  const RunResult result = RunCalculation(s, drawing);
  // The run may end with points still pending, so the returned picture is completed here.
  drawing.Flush();
  return result;
}

RunResult DrawWholeRun(Canvas& canvas, const OrbitParams& values) {
  OrbitState s{};
  PlotMemory plot{};
  DrawnRun drawing(canvas, plot);
  return DrawWholeRun(drawing, s, values);
}
