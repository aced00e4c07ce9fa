// SPDX-License-Identifier: MIT
#include "calculation_run.h"

#include <algorithm>
#include <cmath>

#include "trunc_to_int.h"

void SetStartingValues(OrbitState& s, const StartingValues& values) {
  s.x = values.distanceAu;
  s.vy = values.speedKms * kAuYearPerKms;
  s.duration = values.durationYears;
  s.dt = values.timeStepYears;
  s.markerInterval = values.markerIntervalYears;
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

double StepCount(const OrbitState& s) {
  return s.duration / s.dt;
}

bool StepCanCompleteRun(double dt) {
  // 0.02 / dt must fit a 32-bit batch size; past 2^31 TruncToInt wraps.
  constexpr double kLargestBatch = 2147483647.0;
  return std::isfinite(dt) && dt > 0 &&
         (dt >= kPlotSpacing || kPlotSpacing / dt < kLargestBatch + 1);
}

namespace {

// Returns false when the caller stopped the run inside the batch.
bool RunBatch(OrbitState& s, std::int32_t n, const RunDrawing& drawing) {
  std::int32_t done = 0;
  while (done < n) {
    const std::int32_t chunk = std::min(n - done, kStepsBetweenChecks);
    for (std::int32_t i = 0; i < chunk; ++i) {
      IntegrateStep(s);
    }
    done += chunk;
    if (done < n && drawing.keepGoing != nullptr && !drawing.keepGoing(drawing.context)) {
      return false;
    }
  }
  return true;
}

}  // namespace

RunResult RunCalculation(OrbitState& s, const RunDrawing& drawing) {
  RunResult result{0, false};
  drawing.drawScene(drawing.context, s);
  if (!StepCanCompleteRun(s.dt) || s.stepsPerPlot < 1) {
    return result;
  }
  while (s.duration > s.t) {
    const std::int32_t n = s.stepsPerPlot;
    const double dt = s.dt;
    if (!RunBatch(s, n, drawing)) {
      result.stoppedByCaller = true;
      return result;
    }
    ++result.batches;
    const bool goOn = drawing.plotPoint(drawing.context, s);

    const double before = s.t;
    s.t = s.t + n * dt;
    // Far from the sun the orbit is slow; r is from the start of the last step.
    if (s.r > kFarFieldDistance) {
      s.dt = kCoarseStep;
      s.stepsPerPlot = kCoarseStepsPerPlot;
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
