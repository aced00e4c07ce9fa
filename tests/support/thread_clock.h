// SPDX-License-Identifier: MIT
#pragma once

#include <time.h>

#include <cstdint>

// Whether the calling thread has a CPU clock of its own; WebAssembly under
// node has none.
inline bool HasThreadCpuClock() {
  timespec now{};
  return clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0;
}

// The calling thread's CPU time in nanoseconds: what its work really cost,
// however busy the machine is with other work. Where there is no such clock
// the steady clock stands in, which a busy machine stretches.
inline std::int64_t ThreadCpuNanoseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
    clock_gettime(CLOCK_MONOTONIC, &now);
  }
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}
