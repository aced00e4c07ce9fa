// SPDX-License-Identifier: MIT
#pragma once

// A slow, independent reading of what FormatNumber's text stands for: the
// exact decimal expansion of the double as the C library prints it, rounded
// half up first to 17 and then to N significant digits, read back by the C
// library.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace oracle {

struct Decimal {
  std::string digits;  // significant digits, the first one nonzero
  int exponent = 0;    // 10^(exponent-1) <= value < 10^exponent
};

// 800 digits after the point hold every double's expansion in full.
inline Decimal ExactDecimal(double magnitude) {
  char text[900] = {};
  std::snprintf(text, sizeof text, "%.800e", magnitude);
  Decimal d;
  d.digits = std::string(1, text[0]) + std::string(text + 2, text + 802);
  d.exponent = std::atoi(text + 803) + 1;
  return d;
}

inline void RoundHalfUp(Decimal& d, int keep) {
  const bool raise = static_cast<int>(d.digits.size()) > keep && d.digits[keep] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep), '0');
  if (!raise) {
    return;
  }
  for (int i = keep - 1; i >= 0; --i) {
    if (d.digits[i] != '9') {
      ++d.digits[i];
      return;
    }
    d.digits[i] = '0';
  }
  d.digits[0] = '1';
  ++d.exponent;
}

// The decimal that FormatNumber shows for a finite nonzero x at N digits.
inline Decimal Rounded(double x, int digits) {
  Decimal d = ExactDecimal(std::fabs(x));
  RoundHalfUp(d, 17);
  RoundHalfUp(d, digits);
  return d;
}

// The double that FormatNumber's text for x at N digits must read back as.
inline double ValueRoundedTo(double x, int digits) {
  if (x == 0) {
    return 0.0;
  }
  const Decimal d = Rounded(x, digits);
  const std::string text = (std::signbit(x) ? "-" : "") + d.digits.substr(0, 1) + "." +
                           d.digits.substr(1) + "e" + std::to_string(d.exponent - 1);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace oracle
