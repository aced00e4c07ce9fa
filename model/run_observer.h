// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/orbit_state.h"

// What a calculation run reports to, so that the model knows nothing of
// canvases or windows: a drawing, a window that presents frames, a counter.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // The static scene and its labels, once before the first batch.
  virtual void Scene(const OrbitState& s) = 0;
  // One plotted point, after each batch (advances s.nextMarker when a marker
  // is due). Returns false to stop the run before the next batch.
  virtual bool PlotPoint(OrbitState& s) = 0;
  // The far-field rule has just given the run its coarse step and batch size,
  // which the next batch uses; s.t is the time that batch starts at.
  virtual void StepCoarsened(const OrbitState&) {}
  // Asked about every 10 ms of Nanoseconds(), inside batches and between
  // them, so that even a batch of 2^31 steps can be stopped. Returns false to
  // stop the run at once, without plotting the batch.
  virtual bool KeepGoing() { return true; }
  // A steady clock, in nanoseconds from any origin, that paces KeepGoing.
  // One that stands still means KeepGoing is never asked.
  virtual std::int64_t Nanoseconds() = 0;
};
