// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/orbit_state.h"

// Which plotted points become animation frames: a number of frames spread
// evenly over the points, numbered from 0 for the starting point. Counts are
// 64-bit: a long run plots more than 2^31 points.
class FrameSchedule {
 public:
  explicit FrameSchedule(std::int64_t frames) : frames_(frames) {}

  // Spreads the frames not yet taken evenly over the points from `first` to
  // `last`, both included; `last` gets the final one.
  void Plan(std::int64_t first, std::int64_t last);
  // Whether `point` is the next frame; if so the frame counts as taken.
  // Points must come in order.
  bool Due(std::int64_t point);

  std::int64_t next() const { return next_; }
  std::int64_t taken() const { return taken_; }
  std::int64_t frames() const { return frames_; }

 private:
  void SetNext();

  std::int64_t frames_;
  std::int64_t taken_ = 0;
  std::int64_t first_ = 0;
  std::int64_t last_ = 0;
  std::int64_t takenAtPlan_ = 0;
  std::int64_t next_ = 0;
};

// The number of the last point a run from `s` plots when it keeps its batch
// size and step, with `plotted` points already drawn: a batch moves t by
// BatchSpan until t reaches the duration. The far-field switch makes a run
// plot fewer points than this.
std::int64_t PredictedLastPoint(const OrbitState& s, std::int64_t plotted);
