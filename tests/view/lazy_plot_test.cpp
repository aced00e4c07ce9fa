// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/calculation_run.h"
#include "view/plot_step.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"
#include "view/scene.h"

namespace {

struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Holds(std::int32_t x, std::int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

// The three value fields, then the labels beside and above them.
constexpr Rect kFields[] = {{345, 328, 373, 342}, {525, 328, 553, 342}, {25, 10, 46, 24}};
constexpr Rect kLabels[] = {{355, 312, 439, 326}, {530, 312, 586, 326}, {373, 328, 464, 342},
                            {553, 328, 588, 342}, {55, 10, 76, 24},     {5, 10, 26, 24}};

// The gauge panels inside their outlines, below the fields, where the
// vectors are drawn only for the picture to be shown unless something else
// draws there.
constexpr Rect kPanelsBelowFields[] = {{321, 342, 468, 428}, {476, 342, 628, 428}};

// What the runs of the test went through, so that it cannot quietly lose the
// cases it is there for.
struct Coverage {
  bool trackThroughField = false;
  bool trackThroughLabel = false;
  bool trackThroughPanel = false;
  bool vectorOverField = false;
  bool markerOverField = false;
  bool hugeVector = false;
  int frames = 0;
};

std::string FirstDifference(const RasterCanvas& full, const RasterCanvas& lazy) {
  for (int y = 0; y < full.height(); ++y) {
    for (int x = 0; x < full.width(); ++x) {
      if (full.ColourAt(x, y) != lazy.ColourAt(x, y)) {
        return "pixel " + std::to_string(x) + ", " + std::to_string(y);
      }
    }
  }
  return {};
}

bool Same(const RasterCanvas& a, const RasterCanvas& b) {
  return std::memcmp(a.pixels(), b.pixels(),
                     static_cast<std::size_t>(a.width()) * a.height() * sizeof *a.pixels()) == 0;
}

bool HasColourIn(const RasterCanvas& canvas, const Rect& rect, Colour colour) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (canvas.ColourAt(x, y) == colour) {
        return true;
      }
    }
  }
  return false;
}

// A run drawn twice in lock step: in full with PlotStep on one canvas, and
// as the program draws it on the other, which is flushed and compared at
// every frame, the frames coming after a varying number of points.
class TwinRun : public DrawnRun {
 public:
  TwinRun(RasterCanvas& lazy, PlotMemory& plot, PlotCounts counts, RasterCanvas& full,
          PlotMemory& fullPlot, std::mt19937& random, int longestGap, Coverage& coverage)
      : DrawnRun(lazy, plot, counts),
        lazy_(lazy),
        full_(full),
        fullPlot_(fullPlot),
        random_(random),
        gaps_(1, longestGap),
        coverage_(coverage) {
    untilFrame_ = gaps_(random_);
  }

  void Scene(const OrbitState& s) override {
    DrawScene(full_, s);
    DrawLabels(full_);
    DrawnRun::Scene(s);
  }

  bool PlotPoint(OrbitState& s) override {
    OrbitState fullState = s;
    PlotStep(full_, fullPlot_, fullState);
    NoteCoverage(fullState);
    const bool goOn = DrawnRun::PlotPoint(s);
    EXPECT_EQ(s.nextMarker, fullState.nextMarker);
    return goOn;
  }

  // Compares the two pictures as a window would show them.
  bool Compare() {
    Flush();
    ++coverage_.frames;
    if (Same(full_, lazy_)) {
      return true;
    }
    ADD_FAILURE() << "after point " << counts().points << ": " << FirstDifference(full_, lazy_);
    return false;
  }

 protected:
  bool AfterPoint(const OrbitState&) override {
    if (--untilFrame_ > 0) {
      return true;
    }
    untilFrame_ = gaps_(random_);
    return Compare();
  }

 private:
  void NoteCoverage(const OrbitState& s) {
    for (const Rect& field : kFields) {
      coverage_.trackThroughField |= field.Holds(fullPlot_.curX, fullPlot_.curY);
      coverage_.vectorOverField |=
          HasColourIn(full_, field, kGreen) || HasColourIn(full_, field, kYellow);
      coverage_.markerOverField |= HasColourIn(full_, field, kGray);
    }
    for (const Rect& panel : kPanelsBelowFields) {
      coverage_.trackThroughPanel |= panel.Holds(fullPlot_.curX, fullPlot_.curY);
    }
    for (const Rect& label : kLabels) {
      coverage_.trackThroughLabel |= label.Holds(fullPlot_.curX, fullPlot_.curY);
    }
    // More than a thousand pixels from the origin.
    coverage_.hugeVector |= std::hypot(s.ax, s.ay) > 2000 || std::hypot(s.vx, s.vy) > 250;
  }

  RasterCanvas& lazy_;
  RasterCanvas& full_;
  PlotMemory& fullPlot_;
  std::mt19937& random_;
  std::uniform_int_distribution<int> gaps_;
  Coverage& coverage_;
  int untilFrame_;
};

// Distance, speed, duration, time step, marker interval: near-circles through
// each field (the first with a marker at every point, the second through the
// labels too) and over each gauge's origin, with markers and without; falls
// past the sun, one with the acceleration vector across the velocity panel;
// a flight out with vectors thousands of pixels long, one step per point.
const OrbitParams kRuns[] = {
    {},
    {3.85, 15.2, 8, 0.001, 0.02},
    {7.67, 10.78, 22, 0.002, -1},
    {9.3, 9.79, 29, 0.005, 0.2},
    {5.88, 12.3, 16, 0.002, 0.3},
    {8.8, 10.06, 27, 0.005, 0.3},
    {8.75, 10.1, 27, 0.005, 100},
    {8.9, 10, 27, 0.005, 100},
    {5.88, 12.3, 16, 0.002, 100},
    {2, 0.3, 2, 0.001, 0.3},
    {9.5, 2, 40, 0.002, 0.5},
    {0.5, 1, 0.5, 0.0002, 0.05},
    {0.3, 5, 1, 0.0002, 0.05},
    {1, 1500, 0.2, 0.001, 0.01},
    {2, 30, 5, 0.05, -1},
};

// Every frame and every finished picture the lazy drawing leaves are the
// pixels of drawing each point in full. The runs follow one another on the
// same two canvases, each from the plot memory the last one left, with
// frames after every point and after up to 40.
TEST(LazyPlot, EveryFrameAndEveryPictureIsThatOfDrawingInFull) {
  for (const int longestGap : {1, 7, 40}) {
    RasterCanvas full;
    RasterCanvas lazy;
    PlotMemory fullPlot{};
    PlotMemory plot{};
    std::mt19937 random(1997);
    Coverage coverage;
    for (const OrbitParams& values : kRuns) {
      SCOPED_TRACE("distance " + std::to_string(values.distance) + ", speed " +
                   std::to_string(values.speed) + ", frames after up to " +
                   std::to_string(longestGap) + " points");
      OrbitState fullState{};
      OrbitState s{};
      BeginCalculation(full, fullPlot, fullState, values);
      TwinRun run(lazy, plot, BeginCalculation(lazy, plot, s, values), full, fullPlot, random,
                  longestGap, coverage);
      ASSERT_TRUE(Same(full, lazy)) << FirstDifference(full, lazy);
      RunCalculation(s, run);
      ASSERT_TRUE(run.Compare());
    }
    EXPECT_TRUE(coverage.trackThroughField);
    EXPECT_TRUE(coverage.trackThroughLabel);
    EXPECT_TRUE(coverage.trackThroughPanel);
    EXPECT_TRUE(coverage.vectorOverField);
    EXPECT_TRUE(coverage.markerOverField);
    EXPECT_TRUE(coverage.hugeVector);
    EXPECT_GT(coverage.frames, 100);
  }
}

}  // namespace
