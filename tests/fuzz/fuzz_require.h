// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>

// A broken property is a finding like a sanitizer's: abort, so that libFuzzer
// saves the input.
inline void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}
