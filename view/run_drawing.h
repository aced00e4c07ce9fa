// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/calculation_run.h"
#include "model/orbit_params.h"
#include "model/orbit_state.h"
#include "model/run_observer.h"
#include "view/canvas.h"
#include "view/plot_step.h"

// Counts of what a calculation has plotted so far, the starting point
// included.
struct PlotCounts {
  std::int64_t points = 0;
  std::int64_t markers = 0;
};

// A Start: sets the starting values, begins a new track and plots the
// starting point. The window's Start command, orbit-snapshot, the tests and
// the benchmarks all begin a calculation here.
PlotCounts BeginCalculation(Canvas& canvas, PlotMemory& plot, OrbitState& s,
                            const OrbitParams& values);

// Says when enough of a run has been computed since it last said so that a
// look at the clock is worth its cost: after 64 points or 16384 steps,
// whichever come first. At the default step that is some 0.03 ms, and even
// the slowest points keep it well within a frame's 16 ms.
class ClockReadingGate {
 public:
  // A plotted point and the steps of its batch.
  void CountPoint(std::int64_t steps) {
    ++points_;
    steps_ += steps;
  }
  // True when a look is worth it; counting starts again from there.
  bool Due() {
    if (points_ < kPoints && steps_ < kSteps) {
      return false;
    }
    points_ = 0;
    steps_ = 0;
    return true;
  }

 private:
  static constexpr std::int64_t kPoints = 64;
  static constexpr std::int64_t kSteps = 1 << 14;
  std::int64_t points_ = 0;
  std::int64_t steps_ = 0;
};

// A run drawn on a canvas: the scene and its labels, then every plotted
// point. Front ends derive from it to present frames, to count, to write
// files or to stop.
// The points are drawn lazily (see LazyPlot): Flush before the picture is
// shown or read, and before anything else draws on the canvas.
class DrawnRun : public RunObserver {
 public:
  DrawnRun(Canvas& canvas, PlotMemory& plot, PlotCounts counts = {})
      : canvas_(canvas), plot_(plot), counts_(counts) {}

  // A Start drawn by this run: BeginCalculation, with what it plotted
  // counted.
  void Begin(OrbitState& s, const OrbitParams& values);

  void Scene(const OrbitState& s) override;
  bool PlotPoint(OrbitState& s) override;
  // The system's steady clock, unless a front end has one of its own.
  std::int64_t Nanoseconds() override;

  // Brings the canvas to exactly what drawing every point in full leaves.
  void Flush() { lazy_.Flush(canvas_); }

  // What has been plotted, with the counts it was started from.
  const PlotCounts& counts() const { return counts_; }

 protected:
  // Told after Begin has plotted the starting point.
  virtual void Started(const OrbitState&) {}
  // Told after every plotted point; returns false to stop the run.
  virtual bool AfterPoint(const OrbitState&) { return true; }

 private:
  Canvas& canvas_;
  PlotMemory& plot_;
  PlotCounts counts_;
  LazyPlot lazy_;
};

// A Start and its whole run drawn by `drawing`, up to the finished picture:
// what orbit-snapshot draws, and what the benchmarks measure.
RunResult DrawWholeRun(DrawnRun& drawing, OrbitState& s, const OrbitParams& values);
// The same on `canvas` with nothing else: the baseline the benchmarks of what
// comes on top are measured against.
RunResult DrawWholeRun(Canvas& canvas, const OrbitParams& values);
