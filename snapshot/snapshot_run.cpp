// SPDX-License-Identifier: MIT
#include "snapshot/snapshot_run.h"

SnapshotRun::SnapshotRun(RasterCanvas& canvas, PlotMemory& plot, PlotCounts counts,
                         const OrbitState& s, RunOutputs outputs)
    : DrawnRun(canvas, plot, counts),
      canvas_(canvas),
      plot_(plot),
      outputs_(outputs),
      schedule_(outputs.frames),
      plannedStep_(s.dt) {
  schedule_.Plan(0, PredictedLastPoint(s, counts.points));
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

bool SnapshotRun::AfterPoint(const OrbitState& s) {
  // The run adds the batch to t after the point is plotted; a row carries
  // the time its state belongs to, computed as the run will compute it.
  const double t = s.t + s.stepsPerPlot * s.dt;
  steps_ += s.stepsPerPlot;
  TrackRow(t, s);
  if (outputs_.animation != nullptr) {
    const std::int64_t point = counts().points - 1;
    // Past 10 AU the run switches to a coarser step and plots fewer points
    // than planned; the frames left are spread over what remains.
    if (s.dt != plannedStep_) {
      plannedStep_ = s.dt;
      OrbitState ahead = s;
      ahead.t = t;
      schedule_.Plan(point, PredictedLastPoint(ahead, counts().points));
    }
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
