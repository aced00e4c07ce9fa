// SPDX-License-Identifier: MIT
#include "snapshot/frame_schedule.h"

#include <cmath>

#include "model/calculation_run.h"

void FrameSchedule::Plan(std::int64_t first, std::int64_t last) {
  first_ = first;
  // A range that ends before it starts collapses onto `first`, so every remaining frame falls due
  // at that one point.
  last_ = last < first ? first : last;
  takenAtPlan_ = taken_;
  SetNext();
}

bool FrameSchedule::Due(std::int64_t point) {
  if (taken_ >= frames_ || point < next_) {
    return false;
  }
  ++taken_;
  SetNext();
  return true;
}

void FrameSchedule::SetNext() {
  const std::int64_t remaining = frames_ - takenAtPlan_;
  const std::int64_t index = taken_ - takenAtPlan_;
  if (remaining <= 1 || index >= remaining) {
    // With one frame or none left, that frame goes to `last`; once the plan's frames are all
    // taken, INT64_MAX makes Due refuse every later point.
    next_ = index == 0 ? last_ : INT64_MAX;
    return;
  }
  // In long double, so that spans near 2^63 keep their last point exact.
  const long double span = static_cast<long double>(last_ - first_);
  // For example, 5 frames over points 0 to 100 give index 0 to 4 the points 0, 25, 50, 75 and 100.
  next_ = first_ + static_cast<std::int64_t>(span * index / (remaining - 1));
}

std::int64_t PredictedLastPoint(const OrbitState& s, std::int64_t plotted) {
  const double batches = std::ceil((s.duration - s.t) / BatchSpan(s));
  const std::int64_t last = plotted - 1;
  // The negated test also catches NaN, so such a duration yields the last point already plotted.
  if (!(batches > 0)) {
    return last;
  }
  constexpr double kFarBeyondAnyRun = 4e18;
  // A batch count this large could not be converted to int64, so a far point is returned instead.
  return batches >= kFarBeyondAnyRun ? INT64_MAX / 2 : last + static_cast<std::int64_t>(batches);
}
