// SPDX-License-Identifier: MIT
#include "model/calculation_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr OrbitParams kDefaults;

// Writes down what the run asks to be drawn: whether the scene came first,
// and the state at every plotted point.
struct RunLog : RunObserver {
  int scenes = 0;
  std::vector<OrbitState> points;
  int stopAfter = -1;
  int checks = 0;
  int stopAtCheck = -1;

  std::int64_t now = 0;
  std::int64_t tick = 0;  // how far the clock moves at each reading

  // How many points had been plotted each time the run took its coarse step.
  std::vector<std::size_t> coarsenedAt;

  void Scene(const OrbitState&) override { ++scenes; }
  void StepCoarsened(const OrbitState&) override { coarsenedAt.push_back(points.size()); }
  bool PlotPoint(OrbitState& s) override {
    EXPECT_EQ(scenes, 1);
    points.push_back(s);
    return stopAfter < 0 || static_cast<int>(points.size()) < stopAfter;
  }
  bool KeepGoing() override { return ++checks != stopAtCheck; }
  std::int64_t Nanoseconds() override { return now += tick; }
};

OrbitState StartedWith(const OrbitParams& values) {
  OrbitState s{};
  SetStartingValues(s, values);
  return s;
}

TEST(SetStartingValues, SetsTheRecordAndKeepsTheLastAcceleration) {
  OrbitState s{};
  s.y = 5;
  s.vx = 6;
  s.t = 7;
  s.nextMarker = 8;
  s.ax = -1.5;
  s.ay = 2.5;
  s.r = 9;
  SetStartingValues(s, kDefaults);
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.vy, 10 * 0.21052631578947367);
  EXPECT_EQ(s.duration, 3);
  EXPECT_EQ(s.dt, 0.001);
  EXPECT_EQ(s.markerInterval, 0.3);
  EXPECT_EQ(s.stepsPerPlot, 20);
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(s.vx, 0);
  EXPECT_EQ(s.t, 0);
  EXPECT_EQ(s.nextMarker, 0);
  EXPECT_EQ(s.ax, -1.5);
  EXPECT_EQ(s.ay, 2.5);
  EXPECT_EQ(s.r, 9);
}

// Multiplying by the double nearest 1 / 4.75 and dividing by 4.75 differ in
// the last bit for some speeds; 10 km/s is not one of them, 29.85 is.
TEST(SetStartingValues, TurnsKmPerSecondIntoAuPerYearWithTheRoundedFactor) {
  EXPECT_EQ(StartedWith({1, 29.85, 1, 0.001, 0.3}).vy, 0x1.92308158ed230p+2);
}

TEST(StepsPerPlotFor, TruncatesTheQuotientOfThePlotSpacing) {
  const struct {
    double dt;
    std::int32_t steps;
  } rows[] = {
      {0.001, 20},
      {0.0001, 200},
      {0.003, 6},
      {0.007, 2},
      {0.015, 1},  // 1.33 truncated
      {0.02, 1},
      {0.05, 1},
      {1.0, 1},
      {0.0, 0},  // 0.02 / 0 is infinite, which truncates to
                 // 0
      {-0.01, -2},
      {-0.5, 0},
      {kNaN, 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(StepsPerPlotFor(row.dt), row.steps) << row.dt;
  }
}

TEST(StepCanCompleteRun, AcceptsOnlyPositiveStepsWithAFittingBatch) {
  const struct {
    double dt;
    bool ok;
  } rows[] = {
      {0.001, true},
      {0.02, true},
      {100, true},
      {1e-11, true},  // 2e9 steps per point
      {0, false},
      {-0.001, false},
      {-1, false},
      {kNaN, false},
      {kInf, false},
      {-kInf, false},
      {9e-12, false},  // batch past 2^31
      {1e-300, false},
      // A batch of exactly 2^31 steps is one too many; just below it fits.
      {kPlotSpacing / 2147483648.0, false},
      {std::nextafter(kPlotSpacing / 2147483648.0, 1.0), true},
      // The bound the messages quote.
      {SmallestRunStep(), false},
      {std::nextafter(SmallestRunStep(), 1.0), true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(StepCanCompleteRun(row.dt), row.ok) << row.dt;
  }
}

TEST(StepCount, IsDurationOverStepAsEntered) {
  const struct {
    double duration, dt, count;
  } rows[] = {{3, 0.001, 3000}, {100, 0.001, 100000}, {1000, 0.001, 1e6}, {3, 0.02, 150}};
  for (const auto& row : rows) {
    OrbitState s = StartedWith({3, 10, row.duration, row.dt, 0.3});
    EXPECT_EQ(StepCount(s), row.count);
  }
}

TEST(RunCalculation, DefaultRunPlotsOneHundredFiftyBatches) {
  OrbitState s = StartedWith(kDefaults);
  RunLog log;
  const RunResult result = RunCalculation(s, log);
  EXPECT_EQ(result.batches, 150);
  EXPECT_FALSE(result.stoppedByCaller);
  ASSERT_EQ(log.points.size(), 150u);
  EXPECT_GE(s.t, 3.0);

  // The first point is drawn after 20 steps, but still with the time before them.
  const OrbitState& first = log.points[0];
  EXPECT_EQ(first.t, 0);
  EXPECT_EQ(first.x, 2.9990787861792723);
  EXPECT_EQ(first.y, 0.042101168414959464);
  EXPECT_EQ(first.vx, -0.08773887544978136);
  EXPECT_EQ(first.vy, 2.1046781410346873);
  EXPECT_EQ(first.ax, -4.387758648037545);
  EXPECT_EQ(first.ay, -0.05851457217346775);
  EXPECT_EQ(first.r, 2.9994332071648215);
  EXPECT_EQ(log.points[1].t, 20 * 0.001);
}

TEST(RunCalculation, OvershootsADurationThatIsNotAWholeBatch) {
  OrbitState s = StartedWith({3, 10, 0.05, 0.001, 0.3});
  RunLog log;
  EXPECT_EQ(RunCalculation(s, log).batches, 3);
  EXPECT_NEAR(s.t, 0.06, 1e-12);
}

// The switch uses the distance at the start of a batch's last step, strictly
// beyond 10 AU, and the observer hears of it once, before the first coarse
// batch.
TEST(RunCalculation, FarFieldSwitchUsesDistanceAtStartOfLastStep) {
  struct Row {
    const char* what;
    double distance, vx;
    std::size_t pointsBeforeSwitch;  // 0: no switch
  } rows[] = {
      // Inside 10 AU at the start of the first batch's one step, outside
      // at the end: the switch comes one batch later.
      {"crossing outward", 9.999, 1, 2},
      // Exactly 10 AU is not beyond it, and the fall stays inside.
      {"exactly 10 AU, falling in", 10, -1, 0},
      {"just beyond 10 AU", 10.000001, -1, 1},
  };
  for (const Row& row : rows) {
    OrbitState s = StartedWith({row.distance, 0, 1, 0.02, 0.3});
    s.vx = row.vx;
    RunLog log;
    RunCalculation(s, log);
    ASSERT_GE(log.points.size(), row.pointsBeforeSwitch + 2) << row.what;
    EXPECT_EQ(log.points[1].t, 0.02) << row.what;
    if (row.pointsBeforeSwitch == 0) {
      EXPECT_EQ(s.dt, 0.02) << row.what;
      EXPECT_EQ(s.stepsPerPlot, 1) << row.what;
      EXPECT_TRUE(log.coarsenedAt.empty()) << row.what;
      continue;
    }
    EXPECT_EQ(log.coarsenedAt, std::vector<std::size_t>{row.pointsBeforeSwitch}) << row.what;
    EXPECT_NEAR(log.points[row.pointsBeforeSwitch + 1].t, 0.02 * row.pointsBeforeSwitch + 0.4,
                1e-12)
        << row.what;
    EXPECT_EQ(s.dt, kCoarseStep) << row.what;
    EXPECT_EQ(s.stepsPerPlot, kCoarseStepsPerPlot) << row.what;
  }
}

TEST(RunCalculation, FarFieldSwitchIsNeverUndone) {
  // Starts beyond 10 AU and falls straight in, well inside 10 AU.
  OrbitState s = StartedWith({10.5, 0, 1.3, 0.02, 0.3});
  s.vx = -5;
  RunLog log;
  RunCalculation(s, log);
  ASSERT_EQ(log.points.size(), 5u);
  EXPECT_LT(log.points[2].x, 8);
  for (std::size_t i = 2; i < log.points.size(); ++i) {
    EXPECT_NEAR(log.points[i].t - log.points[i - 1].t, 0.4, 1e-12);
  }
  EXPECT_EQ(s.dt, kCoarseStep);
}

TEST(RunCalculation, ADurationNotAboveZeroDrawsOnlyTheScene) {
  for (double duration : {0.0, -1.0, kNaN}) {
    OrbitState s = StartedWith({3, 10, duration, 0.001, 0.3});
    RunLog log;
    EXPECT_EQ(RunCalculation(s, log).batches, 0);
    EXPECT_EQ(log.scenes, 1);
  }
}

// Steps the original could not finish with (a zero step never advanced the
// time, a tiny one overflowed the batch size) end the run after the scene.
TEST(RunCalculation, StepsThatCannotFinishEndTheRunAtOnce) {
  for (double dt : {0.0, -0.01, -0.5, kNaN, kInf, 5e-12, 2e-12}) {
    OrbitState s = StartedWith({3, 10, 3, dt, 0.3});
    RunLog log;
    EXPECT_EQ(RunCalculation(s, log).batches, 0) << dt;
    EXPECT_EQ(log.scenes, 1);
    EXPECT_EQ(s.t, 0);
  }
}

TEST(RunCalculation, EndsWhenTheTimeStopsAdvancing) {
  OrbitState s = StartedWith({3, 10, kInf, 0.001, 0.3});
  s.t = 1e17;  // 1e17 + 0.02 == 1e17
  RunLog log;
  EXPECT_EQ(RunCalculation(s, log).batches, 1);
}

TEST(RunCalculation, CallerCanStopBetweenPoints) {
  OrbitState s = StartedWith(kDefaults);
  RunLog log;
  log.stopAfter = 5;
  const RunResult result = RunCalculation(s, log);
  EXPECT_EQ(result.batches, 5);
  EXPECT_TRUE(result.stoppedByCaller);
  EXPECT_NEAR(s.t, 0.1, 1e-12);
}

// A batch of 2^31 steps takes most of a minute; the caller must be able to
// stop it in between. On a clock that moves 5 ms at every reading the steps
// look dear, so questions come after a few steps.
TEST(RunCalculation, LongBatchesAskWhetherToGoOn) {
  OrbitState s = StartedWith({3, 10, 3, 0.02 / 2e9, 0.3});
  ASSERT_GT(s.stepsPerPlot, 1999999000);
  RunLog log;
  log.tick = 5'000'000;
  log.stopAtCheck = 5;
  const RunResult result = RunCalculation(s, log);
  EXPECT_TRUE(result.stoppedByCaller);
  EXPECT_EQ(log.checks, 5);
  EXPECT_EQ(result.batches, 0);
  EXPECT_TRUE(log.points.empty());
  EXPECT_EQ(s.t, 0.0);
  EXPECT_LT(s.vx, 0.0) << "steps were taken";
}

TEST(RunCalculation, AClockThatStandsStillIsNeverAskedAbout) {
  OrbitState s = StartedWith({3, 10, 0.1, 0.02 / 2e5, 0.3});
  RunLog log;
  EXPECT_EQ(RunCalculation(s, log).batches, 5);
  EXPECT_EQ(log.checks, 0);
}

TEST(RunCalculation, ParticleAtTheSunRunsToTheEndWithoutTrouble) {
  OrbitState s = StartedWith({0, 0, 1, 0.001, 0.3});
  RunLog log;
  EXPECT_EQ(RunCalculation(s, log).batches, 50);
  EXPECT_TRUE(std::isnan(s.x));
}

}  // namespace
