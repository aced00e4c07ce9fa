// SPDX-License-Identifier: MIT
#include "model/calculation_run.h"

#include <algorithm>
#include <cmath>

#include "model/run_pacer.h"
#include "model/run_rule.h"
#include "model/trunc_to_int.h"

void SetStartingValues(OrbitState& s, const OrbitParams& values) {
  s.x = values.distance;
  s.vy = values.speed * kAuYearPerKms;
  s.duration = values.duration;
  s.dt = values.timeStep;
  s.markerInterval = values.markerInterval;
  s.stepsPerPlot = StepsPerPlotFor(s.dt);
  s.y = 0;
  s.vx = 0;
  s.t = 0;
  s.nextMarker = 0;
}

std::int32_t StepsPerPlotFor(double dt) {
  if (dt < kPlotSpacing) {
    return TruncToInt(kPlotSpacing / dt);
  }
  return 1;
}

double BatchSpan(const OrbitState& s) {
  return s.stepsPerPlot * s.dt;
}

double BatchTime(const OrbitState& s) {
  return s.t + BatchSpan(s);
}

double StepCount(const OrbitState& s) {
  return s.duration / s.dt;
}

namespace {

// Reads the clock when the pacer says so and asks the observer when a
// question is due. Returns false when the observer stopped the run.
bool GoOnAfter(std::int32_t steps, RunPacer& pacer, RunObserver& observer) {
  if (!pacer.Ran(steps) || !pacer.Read(observer.Nanoseconds())) {
    return true;
  }
  const bool goOn = observer.KeepGoing();
  pacer.Resume(observer.Nanoseconds());
  return goOn;
}

// Returns false when the observer stopped the run inside the batch.
bool RunBatch(OrbitState& s, std::int32_t n, RunPacer& pacer, RunObserver& observer) {
  while (n > 0) {
    const std::int32_t chunk = std::min(n, pacer.stepsUntilRead());
    IntegrateSteps(s, chunk);
    n -= chunk;
    if (!GoOnAfter(chunk, pacer, observer)) {
      return false;
    }
  }
  return true;
}

}  // namespace

RunResult RunCalculation(OrbitState& s, RunObserver& observer) {
  RunResult result{0, false};
  observer.Scene(s);
  if (!StepCanCompleteRun(s.dt) || s.stepsPerPlot < 1) {
    return result;
  }
  RunPacer pacer(observer.Nanoseconds());
  while (s.duration > s.t) {
    if (!RunBatch(s, s.stepsPerPlot, pacer, observer)) {
      result.stoppedByCaller = true;
      return result;
    }
    ++result.batches;
    const bool goOn = observer.PlotPoint(s);

    const double before = s.t;
    s.t = BatchTime(s);
    // Far from the sun the orbit is slow; r is from the start of the last step.
    if (s.r > kFarFieldDistance && (s.dt != kCoarseStep || s.stepsPerPlot != kCoarseStepsPerPlot)) {
      s.dt = kCoarseStep;
      s.stepsPerPlot = kCoarseStepsPerPlot;
      observer.StepCoarsened(s);
    }
    if (!goOn) {
      result.stoppedByCaller = true;
      return result;
    }
    // Once t is so large that a batch no longer moves it, the run would
    // never reach its duration.
    if (!(s.t > before)) {
      return result;
    }
  }
  return result;
}
