// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "snapshot/frame_schedule.h"
#include "snapshot/gif_animation.h"
#include "snapshot/progress_line.h"
#include "snapshot/track_csv.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"

// What orbit-snapshot does beside the drawing, point by point: a track row,
// an animation frame when one is due, the progress line. The track, the
// animation and the progress line are optional.
struct RunOutputs {
  TrackCsv* track = nullptr;
  GifAnimation* animation = nullptr;
  std::int64_t frames = 0;
  ProgressLine* progress = nullptr;
};

class SnapshotRun final : public DrawnRun {
 public:
  // Drawn with DrawWholeRun: the starting point is the first row.
  SnapshotRun(RasterCanvas& canvas, PlotMemory& plot, RunOutputs outputs);

  void Scene(const OrbitState& s) override;
  void StepCoarsened(const OrbitState& s) override;
  // The finished picture becomes the last frame, if it is not one already.
  void EndAnimation();

  std::int64_t steps() const { return steps_; }
  // False when a file could not take more: the run stops early.
  bool outputsOk() const { return outputsOk_; }
  // The state the Start left, before the first batch.
  const OrbitState& start() const { return start_; }

 protected:
  void Started(const OrbitState& s) override;
  bool AfterPoint(const OrbitState& s) override;

 private:
  void TrackRow(double t, const OrbitState& s);

  RasterCanvas& canvas_;
  PlotMemory& plot_;
  RunOutputs outputs_;
  FrameSchedule schedule_;
  OrbitState start_{};
  std::int64_t steps_ = 0;
  bool lastPointTaken_ = false;
  bool outputsOk_ = true;
};
