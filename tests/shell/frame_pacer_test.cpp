// SPDX-License-Identifier: MIT
#include "shell/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "view/run_drawing.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kS = 1'000'000'000;
constexpr double kPointSpacing = 0.02;  // years, at the default step

struct Press {
  std::int64_t at;
  RunControl control;
};

struct Frame {
  std::int64_t at;
  double t;
};

struct Outcome {
  std::vector<Frame> frames;
  std::int64_t end = 0;  // when the run ended
  double lastPoint = 0;  // the time of the last point computed
  bool stopped = false;
  bool hung = false;  // waited without end, with nothing left to press
};

// A run on a simulated clock, asking as the window's run does: at every
// point where the pacer says so, and every 64 points besides. A point costs
// `slowCost` until the clock passes `slowUntil`, 50 microseconds after.
// Waits end at their time or at the next press, which the pacer then hears.
Outcome Simulate(double duration, double pace, std::int64_t slowCost, std::int64_t slowUntil,
                 const std::vector<Press>& presses) {
  Outcome out;
  FramePacer pacer;
  std::int64_t now = 0;
  std::size_t next = 0;
  pacer.Begin(pace, duration, now);
  ClockReadingGate gate;
  for (int point = 1; kPointSpacing * (point - 1) < duration && !out.stopped; ++point) {
    now += now < slowUntil ? slowCost : 50'000;
    const double t = kPointSpacing * point;
    out.lastPoint = t;
    gate.CountPoint(20);
    if (!pacer.Due(t) && !gate.Due()) {
      continue;
    }
    for (;;) {
      const PacerStep step = pacer.Next(t, now);
      if (step.present) {
        out.frames.push_back({now, t});
      }
      if (step.stop) {
        out.stopped = true;
        break;
      }
      if (!step.listen) {
        break;
      }
      if (next < presses.size() && presses[next].at <= step.until) {
        now = std::max(now, presses[next].at);
        pacer.Control(presses[next++].control);
      } else if (step.until == kNever) {
        out.hung = true;
        out.stopped = true;
        break;
      } else {
        now = std::max(now, step.until);
      }
    }
  }
  out.end = now;
  return out;
}

struct PaceCase {
  const char* what;
  double duration;  // years, in points 0.02 years apart
  double pace;      // years per second
  std::vector<Press> presses;
  std::int64_t end;  // when the run ends, within 20 ms
  double lastPoint;  // the last point computed
  // No frame in this span: the picture holds.
  std::int64_t stillFrom = 0, stillUntil = 0;
  std::int64_t slowCost = 50'000, slowUntil = 0;
};

TEST(FramePacer, KeepsThePaceAndHearsTheControls) {
  using enum RunControl;
  const PaceCase rows[] = {
      {"one year a second", 3, 1, {}, 3 * kS, 3},
      {"four years in two seconds", 4, 2, {}, 2 * kS, 4},
      {"a long run takes 20 s", 1000, 1, {}, 20 * kS, 1000},
      {"at once", 3, 0, {}, 150 * 50'000, 3},
      {"faster than any machine", 3, 1e308, std::vector<Press>(8, Press{0, Faster}), 150 * 50'000,
       3},
      {"pause at 1 s, resume at 2 s",
       3,
       1,
       {{1 * kS, PauseOrResume}, {2 * kS, PauseOrResume}},
       4 * kS,
       3,
       1 * kS + kFrameInterval,
       2 * kS},
      {"faster at 1 s", 3, 1, {{1 * kS, Faster}}, 2 * kS, 3},
      {"slower at 1 s", 3, 1, {{1 * kS, Slower}}, 5 * kS, 3},
      {"faster while paused",
       3,
       1,
       {{1 * kS, PauseOrResume}, {1500 * kMs, Faster}, {2 * kS, PauseOrResume}},
       3 * kS,
       3},
      {"no faster than 64 times", 3.2, 1, std::vector<Press>(8, Press{0, Faster}), 50 * kMs, 3.2},
      {"no slower than 1/64", 0.04, 1, std::vector<Press>(8, Press{0, Slower}), 2560 * kMs, 0.04},
      {"finish at 1 s", 3, 1, {{1 * kS, Finish}}, 1 * kS + 100 * 50'000, 3},
      {"finish while paused",
       3,
       1,
       {{1 * kS, PauseOrResume}, {2 * kS, Finish}},
       2 * kS + 100 * 50'000,
       3},
      {"stop at 1 s", 3, 1, {{1 * kS, Stop}}, 1 * kS, 1.0},
      {"stop while paused (a close)",
       3,
       1,
       {{1 * kS, PauseOrResume}, {1500 * kMs, Stop}},
       1500 * kMs,
       1.0},
      // 60 ms a point for the first second, where the pace wants 20: as fast
      // as it can, then on at the pace from where it got to.
      {"slower than its pace for a second",
       3,
       1,
       {},
       1020 * kMs + 2660 * kMs,
       3,
       0,
       0,
       60 * kMs,
       1 * kS},
  };
  for (const PaceCase& row : rows) {
    const Outcome out = Simulate(row.duration, row.pace, row.slowCost, row.slowUntil, row.presses);
    EXPECT_FALSE(out.hung) << row.what;
    EXPECT_NEAR(static_cast<double>(out.end), static_cast<double>(row.end), 20.0 * kMs) << row.what;
    EXPECT_NEAR(out.lastPoint, row.lastPoint, 1e-9) << row.what;
    ASSERT_FALSE(out.frames.empty()) << row.what;
    for (std::size_t i = 1; i < out.frames.size(); ++i) {
      EXPECT_GE(out.frames[i].at - out.frames[i - 1].at, kFrameInterval) << row.what << " " << i;
      EXPECT_GE(out.frames[i].t, out.frames[i - 1].t) << row.what << " " << i;
      const bool still = out.frames[i].at >= row.stillFrom && out.frames[i].at < row.stillUntil;
      EXPECT_FALSE(still) << row.what << ": a frame at " << out.frames[i].at;
    }
  }
}

// At the default pace every point is a frame, shown at its own time, however
// early it was computed.
TEST(FramePacer, ShowsEachPointAtItsTime) {
  const Outcome out = Simulate(1, 1, 50'000, 0, {});
  ASSERT_EQ(out.frames.size(), 50u);
  for (const Frame& frame : out.frames) {
    EXPECT_NEAR(static_cast<double>(frame.at), frame.t * 1e9, 1.0) << frame.t;
  }
}

// Controls outside a run are not kept for the next one.
TEST(FramePacer, HearsControlsOnlyDuringARun) {
  FramePacer pacer;
  pacer.Begin(1, 3, 0);
  pacer.End();
  pacer.Control(RunControl::Stop);
  pacer.Control(RunControl::PauseOrResume);
  pacer.Begin(1, 3, 0);
  const PacerStep step = pacer.Next(0.02, 20 * kMs);
  EXPECT_FALSE(step.stop);
  EXPECT_FALSE(pacer.paused());
  EXPECT_TRUE(step.present);
}

TEST(ParsePace, TakesANumberOfYearsZeroOrMore) {
  const struct {
    const char* text;
    bool taken;
    double pace;
  } rows[] = {
      {"1", true, 1},      {"0", true, 0},    {"0.25", true, 0.25}, {"4e1", true, 40},
      {"-1", false, 7},    {"", false, 7},    {"fast", false, 7},   {"2x", false, 7},
      {"1e999", false, 7}, {"nan", false, 7},
  };
  for (const auto& row : rows) {
    double pace = 7;
    EXPECT_EQ(ParsePace(row.text, pace), row.taken) << row.text;
    EXPECT_EQ(pace, row.pace) << row.text;
  }
}

}  // namespace
