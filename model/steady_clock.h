// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>

// The system's steady clock in nanoseconds, from an origin of its own.
inline std::int64_t SteadyNanoseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}
