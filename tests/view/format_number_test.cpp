// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "tests/support/number_text_oracle.h"
#include "view/number_text/number_text.h"

namespace {

// Formats into storage of exactly FormatBufferSize(digits) bytes followed by
// guard bytes, and fails when any guard byte was written.
std::string Format(double value, int digits) {
  constexpr char kGuard = '\x7f';
  constexpr std::size_t kGuardBytes = 16;
  const auto size = static_cast<std::size_t>(FormatBufferSize(digits));
  std::string storage(size + kGuardBytes, kGuard);
  const char* result = FormatNumber(value, digits, storage.data());
  EXPECT_EQ(result, storage.data());
  EXPECT_EQ(storage.substr(size), std::string(kGuardBytes, kGuard))
      << "wrote past the buffer for " << value << " at N = " << digits;
  return std::string(storage.c_str());
}

double FromBits(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}

struct Row {
  double value;
  const char* text;
};

void ExpectTexts(const Row* rows, std::size_t count, int digits) {
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(Format(rows[i].value, digits), rows[i].text) << "value " << rows[i].value;
  }
}

TEST(FormatNumberTest, ThreeDigitsWorkedValues) {
  static constexpr Row kRows[] = {
      {0, "0."},
      {0.3, "0.3"},
      {0.05, "5.e-002"},  // all decimals zero: the point stays before the exponent
      {0.02, "2.e-002"},
      {0.001, "1.e-003"},
      {0.0015, "1.5e-003"},
      {0.001395, "1.4e-003"},  // 17-digit form "1395", then 5 raises
      {0.09996, "1.e-001"},    // exponent layout chosen before the carry
      {0.9996, "1."},
      {1, "1."},
      {1.125, "1.13"},  // exact tie raised, not taken to even
      {4.75, "4.75"},
      {9.996, "10."},  // carry adds an integer digit, two decimals stay
      {29.78, "29.8"},
      {99.96, "100."},
      {100, "100"},  // E = N: no point
      {100.5, "101"},
      {123.4, "123"},
      {999.7, "1000"},  // fixed layout chosen before the carry
      {1000, "1.e+003"},
      {1234, "1.23e+003"},
      {12345.6, "1.23e+004"},
      {-2.5, "-2.5"},
      {-0.05, "-5.e-002"},
      {3, "3."},
      {35, "35."},
      {-1.23e-123, "-1.23e-123"},  // the longest kind: N + 7 characters
      {1e100, "1.e+100"},
  };
  ExpectTexts(kRows, std::size(kRows), 3);
}

TEST(FormatNumberTest, SixDigitsWorkedValues) {
  static constexpr Row kRows[] = {
      {20, "20."},
      {3000, "3000."},
      {10000, "10000."},
      {2500.5, "2500.5"},
      {30000, "30000."},
      {300000, "300000"},
      {123456.7, "123457"},
      {999999.7, "1000000"},
      {1000000, "1.e+006"},
      {15000000, "1.5e+007"},
      {0.000123456, "1.23456e-004"},
      {-1.23456e-123, "-1.23456e-123"},
  };
  ExpectTexts(kRows, std::size(kRows), 6);
}

TEST(FormatNumberTest, OtherDigitCounts) {
  struct DigitsRow {
    double value;
    int digits;
    const char* text;
  };
  static constexpr DigitsRow kRows[] = {
      {0.05, 1, "5e-002"},  // one digit: no point at all
      {7, 1, "7"},
      {9.6, 1, "10"},
      {0.96, 1, "1."},
      {0.3, 1, "0.3"},
      {12, 1, "1e+001"},
      {1.5, 2, "1.5"},
      {99.5, 2, "100"},
      {0.1, 17, "0.10000000000000001"},  // 18th digit of 0.1 is 5
      {0.1, 20, "0.10000000000000001"},
      {1234.5, 25, "1234.5"},
  };
  for (const DigitsRow& row : kRows) {
    EXPECT_EQ(Format(row.value, row.digits), row.text)
        << "value " << row.value << " at N = " << row.digits;
  }
}

TEST(FormatNumberTest, ZerosHaveNoSignAtAnyDigitCount) {
  for (const int digits : {1, 2, 3, 6, 17, 30}) {
    EXPECT_EQ(Format(0.0, digits), "0.");
    EXPECT_EQ(Format(-0.0, digits), "0.");
  }
}

// Values whose exact expansion decides the text; the bit patterns pin the
// double.
TEST(FormatNumberTest, SeventeenDigitFormOfTheExactValue) {
  struct BitsRow {
    std::uint64_t bits;
    int digits;
    const char* text;
  };
  static constexpr BitsRow kRows[] = {
      {0x3d06849b86a12b9b, 3, "1.e-014"},  // 9.99999999999999998819e-15: 17 nines, then 8
      {0x3d06849b86a12b9b, 17, "1.e-014"},
      {0x5447688bb5394c25, 3, "1.e+098"},   // 9.99999999999999997690e97
      {0x3f56db0dd82fd75e, 3, "1.4e-003"},  // 1.39499999999999997266e-3
      {0x3f56db0dd82fd75e, 6, "1.395e-003"},
      {0x3e60000000000000, 17, "2.9802322387695313e-008"},  // 2^-25, exactly ...3125: raised
      {0x43103af356a0bbc5, 17, "1142104108052209.3"},       // exactly 1142104108052209.25
      {0x0000000000000001, 3, "4.94e-324"},                 // smallest subnormal
      {0x8000000000000001, 6, "-4.94066e-324"},
      {0x000fffffffffffff, 3, "2.23e-308"},  // largest subnormal
      {0x7fefffffffffffff, 3, "1.8e+308"},
      {0x7fefffffffffffff, 17, "1.7976931348623157e+308"},
  };
  for (const BitsRow& row : kRows) {
    EXPECT_EQ(Format(FromBits(row.bits), row.digits), row.text)
        << std::hex << row.bits << " at N = " << std::dec << row.digits;
  }
}

TEST(FormatNumberTest, NonFiniteMarkers) {
  struct MarkerRow {
    std::uint64_t bits;
    const char* texts[7];  // N = 1 to 7
  };
  static constexpr MarkerRow kRows[] = {
      {0x7ff0000000000000, {"1.#J", "1.#J", "1.#J", "1.#IO", "1.#INF", "1.#INF", "1.#INF"}},
      {0xfff0000000000000, {"-1.#J", "-1.#J", "-1.#J", "-1.#IO", "-1.#INF", "-1.#INF", "-1.#INF"}},
      // what 0/0 gives
      {0xfff8000000000000, {"-1.#J", "-1.#J", "-1.#J", "-1.#IO", "-1.#IND", "-1.#IND", "-1.#IND"}},
      {0x7ff8000000000000, {"1.#R", "1.#R", "1.#R", "1.#QO", "1.#QNB", "1.#QNAN", "1.#QNAN"}},
      // a payload makes the negative quiet NaN an ordinary one
      {0xfff8000000000001,
       {"-1.#R", "-1.#R", "-1.#R", "-1.#QO", "-1.#QNB", "-1.#QNAN", "-1.#QNAN"}},
      {0x7ff0000000000001, {"1.#T", "1.#T", "1.#T", "1.#SO", "1.#SNB", "1.#SNAN", "1.#SNAN"}},
      {0xfff7ffffffffffff,
       {"-1.#T", "-1.#T", "-1.#T", "-1.#SO", "-1.#SNB", "-1.#SNAN", "-1.#SNAN"}},
  };
  for (const MarkerRow& row : kRows) {
    for (int digits = 1; digits <= 7; ++digits) {
      EXPECT_EQ(Format(FromBits(row.bits), digits), row.texts[digits - 1])
          << std::hex << row.bits << " at N = " << std::dec << digits;
    }
  }
  volatile double zero = 0.0;  // the processor's own invalid-operation NaN, not the compiler's
  EXPECT_EQ(Format(zero / zero, 6), "-1.#IND");
}

// The significant digits of a text, leading and trailing zeros dropped.
std::string DigitsOf(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) {
      digits += c;
    }
  }
  return digits.substr(0, digits.find_last_not_of('0') + 1);
}

std::string DigitsOf(const oracle::Decimal& d) {
  return d.digits.substr(0, d.digits.find_last_not_of('0') + 1);
}

// Exact ties m * 2^-k with m * 5^k of 18 digits are where rounding half to
// even on the exact value goes wrong; random doubles cover everything else.
TEST(FormatNumberTest, SeventeenDigitsAgreeWithTheExactExpansion) {
  std::mt19937_64 random(20261212);
  for (int k = 2; k <= 25; ++k) {
    std::uint64_t five_power = 1;
    for (int i = 0; i < k; ++i) {
      five_power *= 5;
    }
    const std::uint64_t low = 100'000'000'000'000'000 / five_power + 1;
    const std::uint64_t high =
        std::min(999'999'999'999'999'999 / five_power, (std::uint64_t{1} << 53) - 1);
    for (int i = 0; i < 20 && low <= high; ++i) {
      const std::uint64_t odd = (low + random() % (high - low + 1)) | 1;
      const double tie = std::ldexp(static_cast<double>(odd), -k);
      EXPECT_EQ(DigitsOf(Format(tie, 17)), DigitsOf(oracle::Rounded(tie, 17))) << tie;
    }
  }
  for (int i = 0; i < 3000; ++i) {
    const double x = FromBits(random() & 0x7fefffffffffffff);
    EXPECT_EQ(DigitsOf(Format(x, 17)), DigitsOf(oracle::Rounded(x, 17))) << x;
  }
}

// Every finite text reads back as the value rounded to N digits, over
// doubles of every exponent, subnormals and the top of the range included.
TEST(FormatNumberTest, TextsReadBackAsTheRoundedValue) {
  std::mt19937_64 random(1997);
  std::uniform_int_distribution<std::uint64_t> tops(0x7fef000000000000, 0x7fefffffffffffff);
  const auto check = [](double x, int digits) {
    const std::string text = Format(x, digits);
    EXPECT_LE(static_cast<int>(text.size()), digits + 7) << text;
    const double expected = oracle::ValueRoundedTo(x, digits);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ParseNumber(text.c_str())),
              std::bit_cast<std::uint64_t>(expected))
        << std::hexfloat << x << " gave " << text << " at N = " << digits;
  };
  for (int i = 0; i < 4000; ++i) {
    const double x = FromBits(random());
    if (!std::isfinite(x)) {
      continue;
    }
    for (const int digits : {1, 3, 6, 17}) {
      check(x, digits);
    }
    check(FromBits(tops(random)), 3);
    check(FromBits(random() & 0x800fffffffffffff), 6);  // subnormals
  }
  EXPECT_EQ(ParseNumber(Format(FromBits(0x7fefffffffffffff), 3).c_str()), INFINITY);
}

}  // namespace
