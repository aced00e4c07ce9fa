// SPDX-License-Identifier: MIT
#pragma once

#include <cassert>
#include <cstddef>

// Every number the program shows or reads passes through these two.

// Storage a FormatNumber text needs for `digits` significant digits: a minus
// sign, the digits, the point, "e+123" and the terminator.
constexpr int FormatBufferSize(int digits) {
  return digits + 8;
}

// Writes `value` with `digits` (>= 1) significant digits into `buffer`, which
// holds at least FormatBufferSize(digits) bytes, and returns `buffer`.
// Fixed layout for 0.1 <= |value| < 10^digits and zero ("3.", "0.3", "100"),
// otherwise the exponent layout ("1.e-003", "1.23e+004"). Rounds half up,
// through the first 17 digits of the exact value. Infinities and NaNs show
// as "1.#INF", "-1.#IND", "1.#QNAN", "1.#SNAN", cut short below six digits
// ("1.#J" at three). Never allocates, never looks at the locale.
char* FormatNumber(double value, int digits, char* buffer);

// FormatNumber into an array, asserting that the array holds the text for
// `digits`: every caller sizes its buffer with FormatBufferSize of the digits
// it formats with.
template <std::size_t Size>
char* FormatNumberInto(double value, int digits, char (&buffer)[Size]) {
  assert(static_cast<std::size_t>(FormatBufferSize(digits)) <= Size);
  return FormatNumber(value, digits, buffer);
}

// Reads the number at the start of a zero-terminated text, after leading
// blanks; anything after the number is ignored. Gives the nearest double, an
// infinity or zero of its sign when out of range, and +0 when there is no
// number at all. "d" and "D" mark an exponent as "e" and "E" do. Reads no
// further than the first character that does not fit the number. When `end`
// is not null it receives the first character after the number, or `text`
// itself when there is no number.
double ParseNumber(const char* text, const char** end);
inline double ParseNumber(const char* text) {
  return ParseNumber(text, nullptr);
}
