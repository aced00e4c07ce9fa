// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "model/calculation_run.h"
#include "view/plot_step.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"

namespace {

struct PlottedPoint {
  std::int32_t x, y;
  bool marker;
};

struct DefaultRun {
  RasterCanvas canvas;
  std::vector<PlottedPoint> points;
};

// One confirmed Start with the default values on a fresh canvas.
const DefaultRun& TheDefaultRun() {
  static const DefaultRun* run = [] {
    auto* result = new DefaultRun;
    OrbitState s{};
    PlotMemory plot{};
    // Writes down where each point of the run went and whether it has a marker.
    struct Watch : DrawnRun {
      Watch(DefaultRun& run, PlotMemory& plot, PlotCounts counts)
          : DrawnRun(run.canvas, plot, counts), run(run), plot(plot) {}
      DefaultRun& run;
      const PlotMemory& plot;
      std::int64_t markers = 0;

     protected:
      bool AfterPoint(const OrbitState&) override {
        run.points.push_back({plot.curX, plot.curY, counts().markers != markers});
        markers = counts().markers;
        return true;
      }
    } watch(*result, plot, BeginCalculation(result->canvas, plot, s, OrbitParams{}));
    RunCalculation(s, watch);
    watch.Flush();
    return result;
  }();
  return *run;
}

TEST(DefaultRunPixels, SceneStandsWhereItBelongs) {
  const struct {
    int x, y;
    Colour colour;
  } rows[] = {
      {300, 105, kWhite},                       // top of the reference circle
      {300, 314, kWhite},                       // its bottom, inside the exclusive edge
      {300, 106, kBlack},                       // the circle is filled black
      {320, 400, kWhite},                       // left edge of the acceleration panel
      {321, 400, kBlack},  {469, 400, kWhite},  // its right edge, inside the exclusive 470
      {470, 400, kBlack},                       // the gap between the panels
      {475, 400, kWhite},                       // left edge of the velocity panel
      {629, 400, kWhite},                       // its right edge
      {400, 429, kWhite},                       // bottom edge, inside the exclusive 430
      {297, 210, kYellow},                      // the sun's outline
      {300, 210, kWhite},                       // and its white inside
  };
  const RasterCanvas& canvas = TheDefaultRun().canvas;
  for (const auto& row : rows) {
    EXPECT_EQ(canvas.ColourAt(row.x, row.y), row.colour) << row.x << ", " << row.y;
  }
}

TEST(DefaultRunPixels, TrackIsRedAtPlottedPointsAwayFromMarkers) {
  const DefaultRun& run = TheDefaultRun();
  ASSERT_EQ(run.points.size(), 150u);
  int checked = 0;
  for (const PlottedPoint& point : run.points) {
    bool nearMarker = false;
    for (const PlottedPoint& other : run.points) {
      nearMarker |=
          other.marker && std::abs(other.x - point.x) <= 4 && std::abs(other.y - point.y) <= 4;
    }
    if (!nearMarker) {
      EXPECT_EQ(run.canvas.ColourAt(point.x, point.y), kRed) << point.x << ", " << point.y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 80);
}

// Later passes of the track may cross a marker, but never all of its ring.
TEST(DefaultRunPixels, MarkersAreGrayRings) {
  const DefaultRun& run = TheDefaultRun();
  int markers = 0;
  for (const PlottedPoint& point : run.points) {
    if (!point.marker) {
      continue;
    }
    ++markers;
    const Colour ring[] = {
        run.canvas.ColourAt(point.x - 3, point.y), run.canvas.ColourAt(point.x + 2, point.y),
        run.canvas.ColourAt(point.x, point.y - 3), run.canvas.ColourAt(point.x, point.y + 2)};
    EXPECT_NE(std::count(std::begin(ring), std::end(ring), kGray), 0) << point.x << ", " << point.y;
  }
  EXPECT_EQ(markers, 10);
}

}  // namespace
