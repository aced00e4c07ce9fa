// SPDX-License-Identifier: MIT
#include "model/run_pacer.h"

#include <algorithm>

namespace {

// Taken through unsigned, so that no pair of readings is undefined behaviour;
// a clock that went back counts as one that stood still.
std::int64_t Since(std::int64_t earlier, std::int64_t now) {
  const auto difference = static_cast<std::int64_t>(static_cast<std::uint64_t>(now) -
                                                    static_cast<std::uint64_t>(earlier));
  return std::max<std::int64_t>(difference, 0);
}

}  // namespace

bool RunPacer::Read(std::int64_t now) {
  const std::int64_t elapsed = Since(lastRead_, now);
  lastRead_ = now;
  // At most twice as many steps as last time: a clock too coarse to see the
  // steps says only that they were cheap. Fewer at once when they were dear.
  std::int64_t next = 2 * std::int64_t{stepsPerRead_};
  if (elapsed > 0) {
    next = std::min(next, stepsPerRead_ * kNanosecondsBetweenReads / elapsed);
  }
  stepsPerRead_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 1, kMostStepsPerRead));
  stepsUntilRead_ = stepsPerRead_;
  if (Since(lastQuestion_, now) < kNanosecondsBetweenQuestions) {
    return false;
  }
  lastQuestion_ = now;
  return true;
}

void RunPacer::Resume(std::int64_t now) {
  lastRead_ = now;
  lastQuestion_ = now;
}
