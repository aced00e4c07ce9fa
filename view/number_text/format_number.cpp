// SPDX-License-Identifier: MIT
#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#if !defined(__cpp_lib_to_chars)
#define FMT_HEADER_ONLY
#include <fmt/compile.h>
#endif

#include "view/number_text/number_text.h"

namespace {

constexpr int kFormDigits = 17;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;

// A double as sign, decimal exponent E (10^(E-1) <= |x| < 10^E, 0 for zero)
// and its first 17 significant digits; a non-finite value carries a marker
// in place of the digits and E = 1.
struct DecimalForm {
  bool negative = false;
  bool marker = false;
  int exponent = 0;
  int length = 0;
  char text[kFormDigits] = {};
};

void SetText(DecimalForm& form, const char* text) {
  form.length = static_cast<int>(std::strlen(text));
  std::memcpy(form.text, text, static_cast<std::size_t>(form.length));
}

// Raises the digit string [first, last) by one unit in its last place: a '9'
// turns into '0' and carries to the left. Any other character goes up by one
// character code, which is what makes an infinity's "1#I" read "1#J". Returns
// true when the carry runs past the first character (all of them are then '0').
bool RaiseLastPlace(char* first, char* last) {
  while (last != first) {
    --last;
    if (*last != '9') {
      ++*last;
      return false;
    }
    *last = '0';
  }
  return true;
}

void WriteDigits(std::uint64_t value, char* first, int count) {
  for (int i = count - 1; i >= 0; --i) {
    first[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// |x| = odd * 2^power; zero is not asked for.
struct BinaryParts {
  std::uint64_t odd;
  int power;
};

BinaryParts BinaryPartsOf(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  BinaryParts parts{bits & kFractionMask, -1074};
  if (biased != 0) {
    parts.odd |= kFractionMask + 1;
    parts.power = biased - 1075;
  }
  const int zeros = std::countr_zero(parts.odd);
  parts.odd >>= zeros;
  parts.power += zeros;
  return parts;
}

// A correctly rounded 17-digit text rounds half to even on the exact value,
// while this form rounds half up on the 18th digit. The two differ only on an
// exact tie: the exact value has exactly 18 significant digits, the last a 5.
// With |x| = m * 2^e and m odd: for e >= 0, |x| is an integer whose digits,
// trailing zeros dropped, either end in an even digit or number at most 16,
// so it never ties. For e < 0 the digits are those of m * 5^-e, an odd
// multiple of 5 (|x| = m * 5^-e * 10^e); that has 18 digits only when
// -e <= 25, as 5^26 > 10^18. Gives those 18 digits when |x| is such a tie.
bool ExactTieDigits(BinaryParts parts, std::uint64_t& eighteen_digits) {
  constexpr std::uint64_t kTenTo18 = 10 * kTenTo17;
  if (parts.power >= 0 || parts.power < -25) {
    return false;
  }
  std::uint64_t five_power = 1;
  for (int i = 0; i < -parts.power; ++i) {
    five_power *= 5;
  }
  if (parts.odd > (kTenTo18 - 1) / five_power) {
    return false;
  }
  eighteen_digits = parts.odd * five_power;
  return eighteen_digits >= kTenTo17;
}

void SetDigitsOfTie(DecimalForm& form, std::uint64_t eighteen_digits, int exponent) {
  const std::uint64_t raised = eighteen_digits / 10 + 1;
  if (raised == kTenTo17) {
    SetText(form, "1");
    form.exponent = exponent + 1;
    return;
  }
  WriteDigits(raised, form.text, kFormDigits);
  form.length = kFormDigits;
  form.exponent = exponent;
}

// The correctly rounded 17 significant digits of a finite positive value as
// "d.dddddddddddddddde-xx"; returns the end of the text. Correct rounding has
// one answer, so the standard library, where it has floating-point to_chars,
// and {fmt}, where it has not (WebAssembly's libc++), write the same text.
char* SeventeenDigitsScientific(double magnitude, char* first, char* last) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, magnitude, std::chars_format::scientific, kFormDigits - 1).ptr;
#else
  return fmt::format_to_n(first, static_cast<std::size_t>(last - first), FMT_COMPILE("{:.16e}"),
                          magnitude)
      .out;
#endif
}

// Steps: (1) non-finite values get their marker; (2) zero is "0" with E = 0;
// (3) an exact tie is raised from the exact digits; (4) everything else takes
// the correctly rounded 17 digits, whose text has two or three exponent
// digits.
DecimalForm DecimalFormOf(double value) {
  DecimalForm form;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  form.negative = (bits >> 63) != 0;
  if (!std::isfinite(value)) {
    form.marker = true;
    form.exponent = 1;
    const std::uint64_t fraction = bits & kFractionMask;
    if (fraction == 0) {
      SetText(form, "1#INF");
    } else if (form.negative && fraction == kQuietBit) {
      SetText(form, "1#IND");
    } else if ((fraction & kQuietBit) != 0) {
      SetText(form, "1#QNAN");
    } else {
      SetText(form, "1#SNAN");
    }
    return form;
  }
  if (value == 0) {
    form.negative = false;
    SetText(form, "0");
    return form;
  }
  const double magnitude = std::fabs(value);
  const BinaryParts parts = BinaryPartsOf(magnitude);
  std::uint64_t eighteen_digits = 0;
  if (ExactTieDigits(parts, eighteen_digits)) {
    SetDigitsOfTie(form, eighteen_digits, 18 + parts.power);
    return form;
  }
  char scientific[32];
  const char* end =
      SeventeenDigitsScientific(magnitude, scientific, scientific + sizeof scientific);
  form.text[0] = scientific[0];
  std::memcpy(form.text + 1, scientific + 2, kFormDigits - 1);
  form.length = kFormDigits;
  int exponent = 0;
  for (const char* p = scientific + kFormDigits + 3; p != end; ++p) {
    exponent = exponent * 10 + (*p - '0');
  }
  form.exponent = (scientific[kFormDigits + 2] == '-' ? -exponent : exponent) + 1;
  return form;
}

// Puts the point after the first `integer_digits` of the `count` digits at
// `first` (a lone "0" before it when there are none) and returns the end.
char* InsertPoint(char* first, int count, int integer_digits) {
  if (integer_digits > 0) {
    std::memmove(first + integer_digits + 1, first + integer_digits,
                 static_cast<std::size_t>(count - integer_digits));
    first[integer_digits] = '.';
    return first + count + 1;
  }
  std::memmove(first + 2, first, static_cast<std::size_t>(count));
  first[0] = '0';
  first[1] = '.';
  return first + count + 2;
}

char* DropTrailingZeros(char* end) {
  while (end[-1] == '0') {
    --end;
  }
  return end;
}

char* WriteExponentPart(char* out, int power) {
  *out++ = 'e';
  *out++ = power < 0 ? '-' : '+';
  WriteDigits(static_cast<std::uint64_t>(power < 0 ? -power : power), out, 3);
  return out + 3;
}

}  // namespace

// Worst cases against the N + 8 bytes: the exponent layout writes a sign, N
// digits, the point and five exponent characters; the fixed layout at most a
// sign, N + 1 digits (after a carry) and the point, or "0." and N digits.
//
// A marker is cut to at least three characters, so that a short text still
// shows "#" and a letter: at N = 1 to 3 infinity gives "1.#J", the NaN of an
// invalid operation "-1.#J", other quiet NaNs "1.#R" and signalling NaNs
// "1.#T"; at N = 4 "1.#IO", "-1.#IO", "1.#QO", "1.#SO"; at N = 5 "1.#INF",
// "-1.#IND", "1.#QNB", "1.#SNB"; from N = 6 on the whole marker.
char* FormatNumber(double value, int digits, char* buffer) {
  assert(digits >= 1);
  const DecimalForm form = DecimalFormOf(value);
  const int kept = form.marker ? std::max(digits, 3) : digits;
  const bool fixed_layout = form.exponent >= 0 && form.exponent <= digits;

  char* first = buffer;
  if (form.negative) {
    *first++ = '-';
  }
  for (int i = 0; i < kept; ++i) {
    first[i] = i < form.length ? form.text[i] : '0';
  }
  int count = kept;
  int exponent = form.exponent;
  if (kept < form.length && form.text[kept] >= '5' && RaiseLastPlace(first, first + kept)) {
    first[0] = '1';
    first[kept] = '0';
    ++count;
    ++exponent;
  }

  char* end = nullptr;
  if (fixed_layout) {
    const int decimals = kept - form.exponent;
    if (decimals == 0) {
      end = first + count;
    } else {
      end = DropTrailingZeros(InsertPoint(first, count, count - decimals));
    }
  } else {
    end = first + 1;
    if (kept > 1) {
      end = DropTrailingZeros(InsertPoint(first, kept, 1));
    }
    end = WriteExponentPart(end, exponent - 1);
  }
  *end = '\0';
  return buffer;
}
