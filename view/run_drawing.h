// SPDX-License-Identifier: MIT
#pragma once

#include "calculation_run.h"
#include "canvas.h"
#include "orbit_state.h"
#include "plot_step.h"

// Told after every plotted point of a run; a caller presents a frame there,
// and returns false to stop the run before the next batch.
struct PointObserver {
  void* context = nullptr;
  bool (*afterPoint)(void* context) = nullptr;
  // Asked now and then inside a batch of more than a million steps; returns
  // false to stop the run there. May be null.
  bool (*duringBatch)(void* context) = nullptr;
};

// The whole calculation on a canvas: scene, labels, then every batch with its
// plotted point.
RunResult DrawCalculation(Canvas& canvas, PlotMemory& plot, OrbitState& s,
                          PointObserver observer = {});
