// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "orbit_state.h"

// Simulated time aimed at between two plotted points.
inline constexpr double kPlotSpacing = 0.02;
// Beyond this distance the orbit is slow enough for a coarser step.
inline constexpr double kFarFieldDistance = 10.0;
inline constexpr double kCoarseStep = 0.01;
inline constexpr std::int32_t kCoarseStepsPerPlot = 40;

// The five values of the parameter dialog, in the units the user types.
struct StartingValues {
  double distanceAu;
  double speedKms;
  double durationYears;
  double timeStepYears;
  double markerIntervalYears;
};

// Sets the record for a new calculation. ax, ay and r keep what the previous
// calculation left: the starting point shows the last acceleration until the
// first batch replaces it. The caller also clears the plot's track flag.
void SetStartingValues(OrbitState& s, const StartingValues& values);

// Batch size for a time step: 0.02 / dt truncated, at least one step per point
// for steps of 0.02 or more.
std::int32_t StepsPerPlotFor(double dt);

// duration / dt as entered; ignores batch rounding and the far-field switch.
double StepCount(const OrbitState& s);

// A step a run can finish with: positive, finite, and with a batch size of at
// least one that fits in 32 bits. Any other step would never advance the time.
bool StepCanCompleteRun(double dt);

// What the run draws through; the model knows nothing of canvases.
struct RunDrawing {
  void* context;
  // The static scene and its labels, once before the first batch.
  void (*drawScene)(void* context, const OrbitState& s);
  // One plotted point, after each batch (advances s.nextMarker). Returns false
  // to stop the run before the next batch.
  bool (*plotPoint)(void* context, OrbitState& s);
  // Asked every kStepsBetweenChecks steps inside a long batch, so that a
  // batch of up to 2^31 steps can still be stopped; may be null. Returns
  // false to stop the run at once, without plotting the batch.
  bool (*keepGoing)(void* context);
};

inline constexpr std::int32_t kStepsBetweenChecks = 1 << 20;

struct RunResult {
  std::int64_t batches;
  bool stoppedByCaller;
};

// Draws the scene, then alternates batches of integration steps with plotted
// points until t reaches the duration. Ends at once, after the scene, when the
// state cannot complete a run (see StepCanCompleteRun) or when the time stops
// advancing.
RunResult RunCalculation(OrbitState& s, const RunDrawing& drawing);
