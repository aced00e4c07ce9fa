// SPDX-License-Identifier: MIT
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/fuzz/fuzz_require.h"
#include "tests/support/number_text_oracle.h"
#include "view/number_text/number_text.h"

namespace {

std::uint64_t Bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// The C library reads the same grammar once "d" is spelled "e" and the
// letters that would start its own forms ("inf", "nan", "0x") are gone.
double ReferenceParse(const char* text) {
  const std::size_t length = std::strlen(text);
  const auto copy = std::make_unique<char[]>(length + 1);
  for (std::size_t i = 0; i <= length; ++i) {
    char c = text[i];
    if (c == 'd' || c == 'D') {
      c = 'e';
    } else if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
      c = '_';
    }
    copy[i] = c;
  }
  return std::strtod(copy.get(), nullptr);
}

// The input as a text in storage that ends at its terminator.
void CheckParse(const std::uint8_t* data, std::size_t size) {
  const auto text = std::make_unique<char[]>(size + 1);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  Require(Bits(ParseNumber(text.get())) == Bits(ReferenceParse(text.get())));
}

// The first eight bytes as a double, the ninth picks N from 1 to 20; the text
// goes into exactly FormatBufferSize(N) bytes.
void CheckFormat(const std::uint8_t* data, std::size_t size) {
  if (size < 9) {
    return;
  }
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const int digits = 1 + data[8] % 20;
  const auto text = std::make_unique<char[]>(static_cast<std::size_t>(FormatBufferSize(digits)));
  Require(FormatNumber(value, digits, text.get()) == text.get());
  Require(static_cast<int>(std::strlen(text.get())) <= digits + 7);
  if (std::isfinite(value)) {
    Require(Bits(ParseNumber(text.get())) == Bits(oracle::ValueRoundedTo(value, digits)));
  } else {
    Require(std::strchr(text.get(), '#') != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckParse(data, size);
  CheckFormat(data, size);
  return 0;
}
