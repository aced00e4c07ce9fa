// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "view/run_drawing.h"

// One line on standard error that a long run keeps rewriting: simulated time
// of total, percent, steps per second and time left. It appears once the run
// has taken a second, and only when enabled (standard error is a terminal and
// --quiet was not given).
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressLine(bool enabled) : enabled_(enabled), started_(Clock::now()) {}

  // Where the run stands after a plotted point: simulated years done, the
  // duration, steps taken in all and in the point's batch.
  void Update(double t, double duration, std::int64_t steps, std::int64_t batchSteps) {
    if (!enabled_) {
      return;
    }
    clockGate_.CountPoint(batchSteps);
    if (clockGate_.Due()) {
      Show(t, duration, steps, Clock::now());
    }
  }
  // Takes the line away at the end of the run.
  void Clear();

 private:
  void Show(double t, double duration, std::int64_t steps, Clock::time_point now);

  bool enabled_;
  bool shown_ = false;
  ClockReadingGate clockGate_;
  Clock::time_point started_;
  Clock::time_point lastShown_{};
};

// The text of the line, without the carriage return and erase sequence.
std::string ProgressText(double t, double duration, double stepsPerSecond, double secondsLeft);
