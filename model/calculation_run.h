// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/orbit_params.h"
#include "model/orbit_state.h"
#include "model/run_observer.h"
#include "model/run_rule.h"

// Beyond this distance the orbit is slow enough for a coarser step.
inline constexpr double kFarFieldDistance = 10.0;
inline constexpr double kCoarseStep = 0.01;
inline constexpr std::int32_t kCoarseStepsPerPlot = 40;

// Sets the record for a new calculation. ax, ay and r keep what the previous
// calculation left: the starting point shows the last acceleration until the
// first batch replaces it. A Start does the rest in BeginCalculation.
void SetStartingValues(OrbitState& s, const OrbitParams& values);

// Batch size for a time step: 0.02 / dt truncated, at least one step per point
// for steps of 0.02 or more.
std::int32_t StepsPerPlotFor(double dt);

// Simulated time one batch of the current step and batch size spans.
double BatchSpan(const OrbitState& s);
// The time a batch started at s.t ends at: what t becomes after the batch,
// and the time its plotted point belongs to.
double BatchTime(const OrbitState& s);

// duration / dt as entered; ignores batch rounding and the far-field switch.
double StepCount(const OrbitState& s);

struct RunResult {
  std::int64_t batches;
  bool stoppedByCaller;
};

// Draws the scene, then alternates batches of integration steps with plotted
// points until t reaches the duration. Ends at once, after the scene, when the
// state cannot complete a run (see StepCanCompleteRun) or when the time stops
// advancing. Asks the observer whether to go on about every 10 ms of its
// clock (see RunPacer), inside batches and across them.
RunResult RunCalculation(OrbitState& s, RunObserver& observer);
