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
    if (!enabled_) {
      return;
    }
    // A look at the clock costs as much as a few steps: one every 64 points
    // or 16384 steps, whichever comes first, still answers within
    // milliseconds.
    if (++pointsUnseen_ < kPointsPerLook && steps - stepsSeen_ < kStepsPerLook) {
      return;
    }
    pointsUnseen_ = 0;
    stepsSeen_ = steps;
    Show(t, duration, steps, Clock::now());
  }
  // Takes the line away at the end of the run.
  void Clear();

 private:
  void Show(double t, double duration, std::int64_t steps, Clock::time_point now);

  static constexpr int kPointsPerLook = 64;
  static constexpr std::int64_t kStepsPerLook = 16384;

  bool enabled_;
  bool shown_ = false;
  int pointsUnseen_ = 0;
  std::int64_t stepsSeen_ = 0;
  Clock::time_point started_;
  Clock::time_point lastShown_{};
};

// The text of the line, without the carriage return and erase sequence.
std::string ProgressText(double t, double duration, double stepsPerSecond, double secondsLeft);
