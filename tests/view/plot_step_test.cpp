// SPDX-License-Identifier: MIT
#include "view/plot_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/calculation_run.h"
#include "model/trunc_to_int.h"
#include "tests/support/recording_canvas.h"
#include "view/run_drawing.h"

namespace {

using Calls = std::vector<std::string>;

constexpr OrbitParams kDefaults;

// Counts the points of a run with the time each marker was drawn at.
struct MarkerWatch : DrawnRun {
  using DrawnRun::DrawnRun;
  std::vector<double> markerTimes;
  std::int64_t markersSoFar = 0;

 protected:
  bool AfterPoint(const OrbitState& s) override {
    if (counts().markers != markersSoFar) {
      markerTimes.push_back(s.t);
      markersSoFar = counts().markers;
    }
    return true;
  }
};

std::vector<std::size_t> IndicesOf(const Calls& calls, const std::string& call) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == call) {
      found.push_back(i);
    }
  }
  return found;
}

int MarkerCount(const Calls& calls) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    count += calls[i] == "pen C0C0C0 2" && calls[i + 1].rfind("ellipse", 0) == 0;
  }
  return count;
}

TEST(PlotStep, FirstPointAfterStartUp) {
  OrbitState s{};
  PlotMemory plot{};
  RecordingCanvas canvas;
  BeginCalculation(canvas, plot, s, kDefaults);
  const Calls expected = {
      // hidden first segment from where the pen stands, (0, 0)
      "pen 000000 1",
      "line 195 210",
      "pen 000000 1",
      // value fields: 4, 4 and 3 cells
      "text 345 328 [0.  ]",
      "text 525 328 [10. ]",
      "text 25 10 [0. ]",
      // no marker: 0 < 0 does not hold
      "pen C0C0C0 2",
      "pen 000000 1",
      // acceleration: erase the old vector, draw the new (zero-length) one
      "pen 000000 2",
      "move 400 390",
      "line 400 390",
      "pen 000000 1",
      "pen 00FF00 2",
      "move 400 390",
      "ellipse 397 387 403 393",
      "line 400 390",
      "pen 000000 1",
      // velocity: 10 km/s is 2.105 AU/year, 4 pixels each, truncated to 8
      "pen 000000 2",
      "move 550 390",
      "line 550 390",
      "pen 000000 1",
      "pen 00FFFF 2",
      "move 550 390",
      "ellipse 547 387 553 393",
      "line 550 398",
      "pen 000000 1",
  };
  EXPECT_EQ(canvas.calls, expected);
  EXPECT_EQ(plot.trackStarted, 1);
  EXPECT_EQ(plot.prevX, 195);
  EXPECT_EQ(plot.prevY, 210);
}

TEST(PlotStep, FirstBatchOfTheDefaultRun) {
  OrbitState s{};
  PlotMemory plot{};
  RecordingCanvas startCanvas;
  BeginCalculation(startCanvas, plot, s, kDefaults);
  for (int i = 0; i < s.stepsPerPlot; ++i) {
    IntegrateStep(s);
  }
  RecordingCanvas canvas;
  PlotStep(canvas, plot, s);
  const Calls expected = {
      "pen 1E1EFF 2",
      "move 195 210",
      "line 195 211",
      "pen 000000 1",
      "text 345 328 [11.1]",
      "text 525 328 [10. ]",
      "text 25 10 [0. ]",
      "pen C0C0C0 2",
      "pen 000000 1",
      "pen 000000 2",
      "move 400 390",
      "line 400 390",
      "pen 000000 1",
      "pen 00FF00 2",
      "move 400 390",
      "ellipse 397 387 403 393",
      "line 402 390",
      "pen 000000 1",
      "pen 000000 2",
      "move 550 390",
      "line 550 398",
      "pen 000000 1",
      "pen 00FFFF 2",
      "move 550 390",
      "ellipse 547 387 553 393",
      "line 550 398",
      "pen 000000 1",
  };
  EXPECT_EQ(canvas.calls, expected);
}

// Fields show a fixed number of cells, whatever the text's length.
TEST(PlotStep, ValueFieldsCutOrPadTheirText) {
  const struct {
    double ax;  // AU/year^2; the field shows ax * 2.533 %
    double t;
    const char* acceleration;
    const char* time;
  } rows[] = {
      {kSunGravity, 0.02, "text 345 328 [100 ]", "text 25 10 [2.e]"},
      {395, 0.32, "text 345 328 [1.e+]", "text 25 10 [0.3]"},    // 1000.5 %: "1.e+003"
      {487.2, 12.3, "text 345 328 [1.23]", "text 25 10 [12.]"},  // "1.23e+003"
      {394.7, 123, "text 345 328 [1000]", "text 25 10 [123]"},   // 999.8 % rounds up
      {0, 1e-300, "text 345 328 [0.  ]", "text 25 10 [1.e]"},
  };
  for (const auto& row : rows) {
    OrbitState s{};
    s.ax = row.ax;
    s.vy = 2;
    s.t = row.t;
    s.markerInterval = 1e9;
    PlotMemory plot{};
    RecordingCanvas canvas;
    PlotStep(canvas, plot, s);
    EXPECT_EQ(canvas.calls[3], row.acceleration) << row.ax;
    EXPECT_EQ(canvas.calls[5], row.time) << row.t;
  }
}

TEST(PlotStep, NonFiniteValuesStillFillTheirCells) {
  OrbitState s{};
  s.x = std::numeric_limits<double>::quiet_NaN();
  s.ax = std::numeric_limits<double>::infinity();
  s.ay = 1e10;  // 5e9 pixels wraps to 705032704 in 32 bits
  s.vx = std::numeric_limits<double>::quiet_NaN();
  PlotMemory plot{};
  plot.trackStarted = 1;
  RecordingCanvas canvas;
  PlotStep(canvas, plot, s);
  EXPECT_EQ(canvas.calls[2], "line 0 210");
  EXPECT_EQ(canvas.calls[4], "text 345 328 [1.#J]");
  EXPECT_EQ(canvas.calls[16], "line 400 705033094");  // an infinite offset truncates to 0
}

TEST(PlotStep, AtMostOneMarkerPerPointAndIntervalAdvancesByOne) {
  OrbitState s{};
  s.t = 5;
  s.markerInterval = 0.3;
  PlotMemory plot{};
  RecordingCanvas canvas;
  PlotStep(canvas, plot, s);
  PlotStep(canvas, plot, s);
  EXPECT_EQ(MarkerCount(canvas.calls), 2);
  EXPECT_EQ(s.nextMarker, 0.3 + 0.3);
}

TEST(DrawnRun, DefaultRunHasOneHundredFiftyPointsAndTenMarkers) {
  OrbitState s{};
  PlotMemory plot{};
  RecordingCanvas canvas;
  BeginCalculation(canvas, plot, s, kDefaults);
  DrawnRun drawing(canvas, plot, PlotCounts{1, 0});
  const RunResult run = RunCalculation(s, drawing);
  EXPECT_EQ(run.batches, 150);
  EXPECT_EQ(MarkerCount(canvas.calls), 10);
  EXPECT_EQ(drawing.counts().points, 151);
  EXPECT_EQ(drawing.counts().markers, 10);
  // The scene follows the starting point; every batch adds one red segment.
  EXPECT_EQ(IndicesOf(canvas.calls, "ellipse 195 105 405 315").size(), 1u);
  EXPECT_EQ(IndicesOf(canvas.calls, "pen 1E1EFF 2").size(), 150u);
}

// A run at the smallest step plots a point every few seconds for days on
// end: the counts carry on past 2^31 instead of overflowing.
TEST(DrawnRun, CountsGoOnPastTwoToTheThirtyOne) {
  constexpr std::int64_t kStart = 2147483647 - 100;
  OrbitState s{};
  PlotMemory plot{};
  RecordingCanvas canvas;
  BeginCalculation(canvas, plot, s, kDefaults);
  DrawnRun drawing(canvas, plot, PlotCounts{kStart, kStart});
  RunCalculation(s, drawing);
  EXPECT_EQ(drawing.counts().points, kStart + 150);
  EXPECT_EQ(drawing.counts().markers, kStart + 10);
}

TEST(DrawnRun, MarkersFollowTheShownTime) {
  OrbitState s{};
  PlotMemory plot{};
  RecordingCanvas canvas;
  MarkerWatch run(canvas, plot, BeginCalculation(canvas, plot, s, kDefaults));
  RunCalculation(s, run);
  const std::vector<double>& markerTimes = run.markerTimes;
  // A marker goes to the first point whose shown time exceeds 0, 0.3, 0.6,
  // ...: that time is past the due time by less than one batch of 0.02.
  // (The summed batch times run a hair above 0.6, so that one comes early.)
  ASSERT_EQ(markerTimes.size(), 10u);
  for (std::size_t i = 0; i < markerTimes.size(); ++i) {
    const double due = 0.3 * static_cast<double>(i);
    EXPECT_GT(markerTimes[i], due - 1e-9) << i;
    EXPECT_LE(markerTimes[i], due + 0.02 + 1e-9) << i;
  }
  EXPECT_NEAR(markerTimes[0], 0.02, 1e-12);
}

// A second Start keeps the plot memory: its starting point erases the last
// vectors of the previous run and starts its hidden segment at the tip of
// the last velocity vector.
TEST(DrawnRun, SecondStartContinuesFromThePlotMemory) {
  OrbitState s{};
  PlotMemory plot{};
  RecordingCanvas first;
  BeginCalculation(first, plot, s, kDefaults);
  DrawnRun firstRun(first, plot);
  RunCalculation(s, firstRun);
  const std::string lastAcceleration = "line " + std::to_string(400 - TruncToInt(0.5 * s.ax)) +
                                       " " + std::to_string(TruncToInt(0.5 * s.ay) + 390);
  const std::string lastVelocity = "line " + std::to_string(550 - TruncToInt(4 * s.vx)) + " " +
                                   std::to_string(TruncToInt(4 * s.vy) + 390);
  const double lastAx = s.ax;

  RecordingCanvas second;
  BeginCalculation(second, plot, s, {5, 12, 1, 0.001, 0.3});
  EXPECT_EQ(second.calls[0], "pen 000000 1");
  EXPECT_EQ(second.calls[1], "line 125 210");  // no move: from the velocity tip
  EXPECT_EQ(second.calls[10], lastAcceleration);
  EXPECT_EQ(second.calls[19], lastVelocity);
  EXPECT_EQ(s.ax, lastAx);  // the old acceleration is shown until the first batch
}

}  // namespace

namespace {

// The last text a run's picture shows at (x, y), without its blank cells.
std::string LastCells(const Calls& calls, int x, int y) {
  const std::string prefix = "text " + std::to_string(x) + " " + std::to_string(y) + " [";
  for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
    if (call->rfind(prefix, 0) == 0) {
      const std::string cells = call->substr(prefix.size(), call->size() - prefix.size() - 1);
      return cells.substr(0, cells.find_last_not_of(' ') + 1);
    }
  }
  return "none";
}

}  // namespace

// The read-outs a screen reader is told are the very texts the picture shows
// when the run ends.
TEST(ReadoutTexts, AreWhatTheFinishedPictureShows) {
  struct Case {
    OrbitParams values;
    const char* time;
    const char* acceleration;
    const char* speed;
  };
  const Case cases[] = {
      {kDefaults, "t= 2.9 yrs", "16.1 % of Earth's", "14.9 km/s"},
      {{2, 25, 1.5, 0.002, 0.1}, "t= 1.4 yrs", "6.91 % of Earth's", "14.2 km/s"},
      {{1, 29.8, 0.001, 0.001, 0.3}, "t= 0. yrs", "100 % of Earth's", "29.8 km/s"},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    OrbitState s{};
    PlotMemory plot{};
    DrawnRun run(canvas, plot, BeginCalculation(canvas, plot, s, c.values));
    RunCalculation(s, run);
    run.Flush();
    const ReadoutTexts texts = ReadoutTextsOf(plot);
    EXPECT_EQ(texts.time, "t= " + LastCells(canvas.calls, 25, 10) + " yrs");
    EXPECT_EQ(texts.acceleration, LastCells(canvas.calls, 345, 328) + " % of Earth's");
    EXPECT_EQ(texts.speed, LastCells(canvas.calls, 525, 328) + " km/s");
    EXPECT_EQ(texts.time, c.time);
    EXPECT_EQ(texts.acceleration, c.acceleration);
    EXPECT_EQ(texts.speed, c.speed);
  }
}
