// SPDX-License-Identifier: MIT
#include "model/run_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/calculation_run.h"
#include "tests/support/thread_clock.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;

// What a run paced on a simulated clock saw: the gaps between its questions.
struct Pacing {
  std::vector<std::int64_t> questionGaps;
  std::int32_t lastStepsPerRead = 0;
};

// Steps cost costBefore nanoseconds each until the clock passes switchAt,
// costAfter from then on; each question takes answerNs to answer. The pacer
// sees the clock in whole ticks of clockTick nanoseconds (0: exactly).
Pacing Simulate(double costBefore, double costAfter, std::int64_t switchAt, std::int64_t until,
                std::int64_t answerNs = 0, std::int64_t clockTick = 0) {
  const auto seen = [clockTick](std::int64_t t) {
    return clockTick > 0 ? t / clockTick * clockTick : t;
  };
  Pacing pacing;
  std::int64_t now = 0;
  std::int64_t lastQuestion = 0;
  RunPacer pacer(now);
  for (int reads = 0; now < until && reads < 100000; ++reads) {
    const std::int32_t steps = pacer.stepsUntilRead();
    const double cost = now < switchAt ? costBefore : costAfter;
    now += std::llround(steps * cost);
    EXPECT_TRUE(pacer.Ran(steps));
    if (pacer.Read(seen(now))) {
      pacing.questionGaps.push_back(now - lastQuestion);
      now += answerNs;
      lastQuestion = now;
      pacer.Resume(seen(now));
    }
  }
  pacing.lastStepsPerRead = pacer.stepsPerRead();
  return pacing;
}

struct PacingCase {
  const char* what;
  double costBefore, costAfter;  // nanoseconds per step, before and after 1 s
  std::int64_t longestGap;
  std::int64_t clockTick = 0;
};

// Questions come every 10 ms of the clock whatever a step costs, and when
// steps turn nine times dearer at once (a state going subnormal) one gap
// stretches by a few reads only. A clock that moves in ticks of 15.6 ms (the
// default timer of some systems) sees cheap steps as free until it ticks:
// the count may only double meanwhile, or the read that sees the tick comes
// late (four times the count makes gaps of 48 ms).
TEST(RunPacer, AsksAboutEveryTenMillisecondsWhateverAStepCosts) {
  const PacingCase rows[] = {
      {"normal steps", 25, 25, 13 * kMs},
      {"subnormal steps", 225, 225, 13 * kMs},
      {"sanitizer build, subnormal", 3000, 3000, 13 * kMs},
      {"very slow steps", 200000, 200000, 13 * kMs},
      {"faster than the count can follow", 0.3, 0.3, 13 * kMs},
      {"turning subnormal", 25, 225, 35 * kMs},
      {"leaving subnormal", 225, 25, 13 * kMs},
      {"a clock in 15.6 ms ticks", 25, 25, 35 * kMs, 15'625'000},
      {"a clock in 15.6 ms ticks, subnormal", 225, 225, 35 * kMs, 15'625'000},
  };
  for (const PacingCase& row : rows) {
    const Pacing pacing =
        Simulate(row.costBefore, row.costAfter, 1000 * kMs, 2000 * kMs, 0, row.clockTick);
    ASSERT_GT(pacing.questionGaps.size(), 100u) << row.what;
    const auto [shortest, longest] =
        std::minmax_element(pacing.questionGaps.begin(), pacing.questionGaps.end());
    // A ticking clock may see 10 ms pass in much less.
    EXPECT_GE(*shortest, row.clockTick > 0 ? 0 : kNanosecondsBetweenQuestions) << row.what;
    EXPECT_LE(*longest, row.longestGap) << row.what;
  }
}

TEST(RunPacer, TheTimeAnAnswerTakesCountsTowardNoStep) {
  // A platform that paints for 8 ms at every question.
  const Pacing pacing = Simulate(25, 25, 0, 2000 * kMs, 8 * kMs);
  ASSERT_GT(pacing.questionGaps.size(), 50u);
  EXPECT_LE(*std::max_element(pacing.questionGaps.begin(), pacing.questionGaps.end()), 13 * kMs);
  EXPECT_GT(pacing.lastStepsPerRead, 50000);
}

TEST(RunPacer, AClockThatStandsStillOrGoesBackAsksNothingAndCapsTheCount) {
  for (std::int64_t step : {std::int64_t{0}, -kMs}) {
    RunPacer pacer(0);
    std::int64_t now = 0;
    for (int i = 0; i < 40; ++i) {
      pacer.Ran(pacer.stepsUntilRead());
      now += step;
      EXPECT_FALSE(pacer.Read(now)) << step;
    }
    EXPECT_EQ(pacer.stepsPerRead(), kMostStepsPerRead) << step;
  }
}

// Notes the gap before each question on the thread's CPU clock and stops
// after twenty.
struct QuestionTimes : RunObserver {
  std::vector<std::int64_t> gaps;
  std::int64_t last = 0;

  void Scene(const OrbitState&) override { last = ThreadCpuNanoseconds(); }
  bool PlotPoint(OrbitState&) override { return true; }
  bool KeepGoing() override {
    const std::int64_t now = ThreadCpuNanoseconds();
    gaps.push_back(now - last);
    last = now;
    return gaps.size() < 20;
  }
  std::int64_t Nanoseconds() override { return ThreadCpuNanoseconds(); }
};

// Real steps: a starting speed of 1e-310 km/s keeps y subnormal, and every
// step about nine times slower than a normal one. A close or an Escape is
// seen at the next question, so the gaps bound how long a run takes to stop.
// Counting a fixed 2^20 steps between questions made them 10 to 30 ms apart
// for normal steps, by machine, and over 170 ms for subnormal ones. The bound on every gap is
// proven on the simulated clock above; on a shared machine a rare gap can
// stretch even in CPU time (a sibling thread on the core, a stolen virtual
// CPU), so here most gaps have to lie near 10 ms.
TEST(RunCalculation, AsksAboutEveryTenMillisecondsEvenInSubnormalStates) {
  if (!HasThreadCpuClock()) {
    GTEST_SKIP() << "gaps on a clock that other work stretches prove nothing";
  }
  for (double speed : {10.0, 1e-310}) {
    OrbitState s{};
    SetStartingValues(s, {3, speed, 1, 1e-9, 0.3});
    QuestionTimes questions;
    const RunResult result = RunCalculation(s, questions);
    EXPECT_TRUE(result.stoppedByCaller);
    ASSERT_EQ(questions.gaps.size(), 20u);
    const auto nearTen =
        std::count_if(questions.gaps.begin(), questions.gaps.end(),
                      [](std::int64_t gap) { return gap >= 9 * kMs && gap <= 20 * kMs; });
    EXPECT_GE(nearTen, 15) << speed << ": " << ::testing::PrintToString(questions.gaps);
    if (speed < 1) {
      EXPECT_EQ(std::fpclassify(s.y), FP_SUBNORMAL);
    }
  }
}

}  // namespace
