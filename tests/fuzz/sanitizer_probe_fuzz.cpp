// SPDX-License-Identifier: MIT
// Undefined behaviour on purpose, on one input only: a signed overflow, which
// only UndefinedBehaviorSanitizer sees. finding_saved_test.sh checks that it
// stops the fuzzer and that the input is saved.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr char kTrigger[] = "overflow";
  if (size == sizeof kTrigger - 1 && std::memcmp(data, kTrigger, size) == 0) {
    volatile int largest = INT_MAX;
    volatile int sum = largest + static_cast<int>(size);
    return sum & 0;
  }
  return 0;
}
