// SPDX-License-Identifier: MIT
#include "snapshot/progress_line.h"

#include <cmath>
#include <cstdio>

namespace {

// The line stays hidden for the first kQuietStart after construction so that short runs never show
// it, and after that it is redrawn at most once per kRefresh; Show checks both against the steady
// clock.
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(200);

// Back to the start of the line, then erase what a longer line left.
constexpr const char* kEraseLine = "\r\033[K";

// Picks the unit by size: 42.3 gives "42 s", 125 gives "2 min 05 s" (floor of 125/60 is 2, fmod
// leaves 5), and 5400 gives "1.5 h". A NaN or infinite estimate, which Show passes before any
// simulated time has passed, prints "?".
std::string Duration(double seconds) {
  char text[32];
  if (!std::isfinite(seconds)) {
    return "?";
  }
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%.0f s", seconds);
  } else if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%.0f min %02.0f s", std::floor(seconds / 60),
                  std::fmod(seconds, 60));
  } else {
    std::snprintf(text, sizeof text, "%.1f h", seconds / 3600);
  }
  return text;
}

}  // namespace

std::string ProgressText(double t, double duration, double stepsPerSecond, double secondsLeft) {
  // A zero or negative duration counts as complete, so the percent is 100 and there is no division
  // by zero.
  const double percent = duration > 0 ? 100 * t / duration : 100;
  char text[160];
  std::snprintf(text, sizeof text, "%.4g of %.4g years  %3.0f%%  %.3g steps/s  %s left", t,
                duration, percent, stepsPerSecond, Duration(secondsLeft).c_str());
  return text;
}

void ProgressLine::Show(double t, double duration, std::int64_t steps, Clock::time_point now) {
  if (now - started_ < kQuietStart || now - lastShown_ < kRefresh) {
    return;
  }
  lastShown_ = now;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  // Time left scales the elapsed time by the simulated years still to go: 10 s for 2 of 10 years
  // leaves 10 * 8 / 2 = 40 s. At t of zero there is no rate yet, so NaN reaches Duration, which
  // prints it as "?".
  const double secondsLeft = t > 0 ? seconds * (duration - t) / t : NAN;
  Rewrite(ProgressText(t, duration, static_cast<double>(steps) / seconds, secondsLeft));
  shown_ = true;
}

void ProgressLine::Clear() {
  if (shown_) {
    // Spaces leave the cursor after them: back to the start of the line.
    std::fputs((LineRewrite("", shownLength_, erases_) + (erases_ ? "" : "\r")).c_str(), stderr);
    std::fflush(stderr);
    shown_ = false;
    shownLength_ = 0;
  }
}

void ProgressLine::Rewrite(const std::string& text) {
  std::fputs(LineRewrite(text, shownLength_, erases_).c_str(), stderr);
  std::fflush(stderr);
  shownLength_ = text.size();
}

std::string LineRewrite(const std::string& text, std::size_t shownLength, bool erases) {
  if (erases) {
    return kEraseLine + text;
  }
  std::string rewrite = "\r" + text;
  // Without the erase sequence, a shorter line is padded with spaces so that nothing of the
  // previous line stays visible: a shown length of 30 and new text of 25 add 5 spaces.
  if (shownLength > text.size()) {
    rewrite.append(shownLength - text.size(), ' ');
  }
  return rewrite;
}
