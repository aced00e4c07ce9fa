// SPDX-License-Identifier: MIT
#include "snapshot/snapshot_run.h"

SnapshotRun::SnapshotRun(RasterCanvas& canvas, PlotMemory& plot, RunOutputs outputs)
    : DrawnRun(canvas, plot),
      canvas_(canvas),
      plot_(plot),
      outputs_(outputs),
      schedule_(outputs.frames) {}

void SnapshotRun::Started(const OrbitState& s) {
  start_ = s;
  schedule_.Plan(0, PredictedLastPoint(s, counts().points));
  TrackRow(s.t, s);
}

// The first frame shows the scene with the starting point, which a Start
// plots before the scene is drawn.
void SnapshotRun::Scene(const OrbitState& s) {
  DrawnRun::Scene(s);
  if (outputs_.animation != nullptr && schedule_.Due(0)) {
    outputs_.animation->Take(canvas_);
    lastPointTaken_ = true;
  }
}

// Past 10 AU the run switches to a coarser step and plots fewer points than
// planned; the frames left are spread over what remains, from the next point
// on, which the first coarse batch ends at.
void SnapshotRun::StepCoarsened(const OrbitState& s) {
  OrbitState ahead = s;
  ahead.t = BatchTime(s);
  schedule_.Plan(counts().points, PredictedLastPoint(ahead, counts().points + 1));
}

bool SnapshotRun::AfterPoint(const OrbitState& s) {
  // The run adds the batch to t after the point is plotted; a row carries
  // the time its state belongs to.
  const double t = BatchTime(s);
  steps_ += s.stepsPerPlot;
  TrackRow(t, s);
  if (outputs_.animation != nullptr) {
    const std::int64_t point = counts().points - 1;
    lastPointTaken_ = schedule_.Due(point);
    if (lastPointTaken_) {
      Flush();
      outputs_.animation->Take(canvas_);
    }
    outputsOk_ = outputsOk_ && outputs_.animation->ok();
  }
  if (outputs_.progress != nullptr) {
    outputs_.progress->Update(t, s.duration, steps_, s.stepsPerPlot);
  }
  return outputsOk_;
}

void SnapshotRun::EndAnimation() {
  if (outputs_.animation == nullptr || lastPointTaken_) {
    return;
  }
  Flush();
  if (schedule_.taken() < schedule_.frames()) {
    outputs_.animation->Take(canvas_);
  } else {
    outputs_.animation->Replace(canvas_);
  }
}

void SnapshotRun::TrackRow(double t, const OrbitState& s) {
  if (outputs_.track != nullptr) {
    outputs_.track->Row(t, s, plot_.curX, plot_.curY);
    outputsOk_ = outputsOk_ && outputs_.track->ok();
  }
}
