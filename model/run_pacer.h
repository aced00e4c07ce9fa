// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A step costs anything from a few nanoseconds to a few hundred: states with
// subnormal numbers run about nine times slower than others, and a sanitizer
// build slower still. So a run does not ask whether to go on every so many
// steps, but counts steps between two reads of the observer's clock and
// adapts the count to what the steps before cost.
inline constexpr std::int64_t kNanosecondsBetweenQuestions = 10'000'000;
// Reads come four times as often as questions: when steps turn nine times
// dearer at once, the next question comes late by a few reads at most.
inline constexpr std::int64_t kNanosecondsBetweenReads = kNanosecondsBetweenQuestions / 4;
inline constexpr std::int32_t kFirstStepsPerRead = 16;
// A clock that stands still lets the count grow to this, and no further.
inline constexpr std::int32_t kMostStepsPerRead = 1 << 22;

class RunPacer {
 public:
  explicit RunPacer(std::int64_t now) : lastRead_(now), lastQuestion_(now) {}

  // Steps to run before the next clock read.
  std::int32_t stepsUntilRead() const { return stepsUntilRead_; }
  // Returns true when the clock is due to be read.
  bool Ran(std::int32_t steps) {
    stepsUntilRead_ -= steps;
    return stepsUntilRead_ <= 0;
  }
  // Takes the clock's reading and sets the steps to the next read. Returns
  // true when a question is due.
  bool Read(std::int64_t now);
  // After a question: its own time, however long the observer took to
  // answer, counts toward no step.
  void Resume(std::int64_t now);

  std::int32_t stepsPerRead() const { return stepsPerRead_; }

 private:
  std::int32_t stepsPerRead_ = kFirstStepsPerRead;
  std::int32_t stepsUntilRead_ = kFirstStepsPerRead;
  std::int64_t lastRead_;
  std::int64_t lastQuestion_;
};
