// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "view/run_drawing.h"

// True when standard error's terminal takes the erase-to-end-of-line
// sequence; on Windows this turns the console's virtual-terminal processing
// on, which consoles before Windows 10 lack (progress_line_posix.cpp,
// progress_line_windows.cpp).
bool TerminalErasesLines();

// One line on standard error that a long run keeps rewriting: simulated time
// of total, percent, steps per second and time left. It appears once the run
// has taken a second, and only when enabled (standard error is a terminal and
// --quiet was not given).
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressLine(bool enabled)
      : enabled_(enabled), erases_(enabled && TerminalErasesLines()), started_(Clock::now()) {}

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

  // Writes `text` over the line shown before.
  void Rewrite(const std::string& text);

  bool enabled_;
  bool erases_;
  bool shown_ = false;
  std::size_t shownLength_ = 0;
  ClockReadingGate clockGate_;
  Clock::time_point started_;
  Clock::time_point lastShown_{};
};

// The text of the line, without the carriage return and erase sequence.
std::string ProgressText(double t, double duration, double stepsPerSecond, double secondsLeft);

// What puts `text` in place of a line of `shownLength` characters: back to
// the start of the line, then, where the terminal `erases` to the end of the
// line, that sequence, else spaces over what a longer line left.
std::string LineRewrite(const std::string& text, std::size_t shownLength, bool erases);
