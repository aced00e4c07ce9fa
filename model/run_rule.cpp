// SPDX-License-Identifier: MIT
#include "model/run_rule.h"

#include <cmath>

namespace {

// 0.02 / dt must fit a 32-bit batch size; past 2^31 TruncToInt wraps.
constexpr double kLargestBatch = 2147483647.0;

}  // namespace

bool StepCanCompleteRun(double dt) {
  return std::isfinite(dt) && dt > 0 &&
         (dt >= kPlotSpacing || kPlotSpacing / dt < kLargestBatch + 1);
}

double SmallestRunStep() {
  return kPlotSpacing / (kLargestBatch + 1);
}

RunRefusal RefusalOf(const OrbitParams& values) {
  return RunRefusal{.timeStep = !StepCanCompleteRun(values.timeStep),
                    .duration = !std::isfinite(values.duration)};
}
