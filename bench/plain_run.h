// SPDX-License-Identifier: MIT
#pragma once

#include "model/calculation_run.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"

// A Start and its run drawn on `canvas` up to the finished picture, with
// nothing else: the baseline the benchmarks of what comes on top are
// measured against.
inline RunResult PlainDrawnRun(RasterCanvas& canvas, const OrbitParams& values) {
  OrbitState s{};
  PlotMemory plot{};
  DrawnRun drawing(canvas, plot, BeginCalculation(canvas, plot, s, values));
  const RunResult result = RunCalculation(s, drawing);
  drawing.Flush();
  return result;
}
