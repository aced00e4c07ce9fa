// SPDX-License-Identifier: MIT
#pragma once

#include <time.h>

#include <cstdint>

// The calling thread's CPU time in nanoseconds: what its work really cost,
// however busy the machine is with other work.
inline std::int64_t ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}
