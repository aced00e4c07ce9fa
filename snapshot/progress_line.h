// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// One line on standard error that a long run keeps rewriting: simulated time
// of total, percent, steps per second and time left. It appears once the run
// has taken a second, and only when enabled (standard error is a terminal and
// --quiet was not given).
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressLine(bool enabled) : enabled_(enabled), started_(Clock::now()) {}

  // Where the run stands: simulated years done, the duration, steps taken.
  void Update(double t, double duration, std::int64_t steps) {
    if (enabled_) {
      Show(t, duration, steps, Clock::now());
    }
  }
  // Takes the line away at the end of the run.
  void Clear();

 private:
  void Show(double t, double duration, std::int64_t steps, Clock::time_point now);

  bool enabled_;
  bool shown_ = false;
  Clock::time_point started_;
  Clock::time_point lastShown_{};
};

// The text of the line, without the carriage return and erase sequence.
std::string ProgressText(double t, double duration, double stepsPerSecond, double secondsLeft);
