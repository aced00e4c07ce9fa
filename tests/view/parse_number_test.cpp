// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <string>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include "view/number_text/number_text.h"

namespace {

struct Parsed {
  double value;
  std::ptrdiff_t end;  // characters read
};

// Parses a copy in storage that ends at the terminator, so that a read past
// it shows up under AddressSanitizer.
Parsed ParseCopy(const std::string& text) {
  const auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  const char* end = nullptr;
  const double value = ParseNumber(copy.get(), &end);
  return {value, end - copy.get()};
}

double Parse(const std::string& text) {
  return ParseCopy(text).value;
}

std::uint64_t Bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

struct Row {
  std::string text;
  double value;
};

void ExpectValues(std::span<const Row> rows) {
  for (const Row& row : rows) {
    EXPECT_EQ(Bits(Parse(row.text)), Bits(row.value))
        << '"' << row.text.substr(0, 60) << "\" gave " << Parse(row.text);
  }
}

TEST(ParseNumberTest, WorkedTexts) {
  const Row kRows[] = {
      {"3", 3},
      {"  10", 10},
      {"\t-2.5", -2.5},
      {"+4", 4},
      {".5", 0.5},
      {"5.", 5},
      {"1.e-003", 0.001},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D3", 1000},
      {"1d3", 1000},
      {"2e", 2},
      {"2e+", 2},
      {"2ex", 2},
      {"3 km", 3},
      {"3km", 3},
      {"1,5", 1},
      {"0x10", 0},
      {"1.#INF", 1},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"- 5", 0},
      {"e5", 0},
      {"1e999", INFINITY},
      {"-1e999", -INFINITY},
      {"1e-999", 0.0},
      {"-1e-999", -0.0},
  };
  ExpectValues(kRows);
}

TEST(ParseNumberTest, Grammar) {
  const Row kRows[] = {
      {"\v\f\r\n 7", 7},  // every blank from 9 to 13 and 32
      {"\x01 7", 0},
      {"\x1c 7", 0},
      {"+-5", 0},  // one sign only
      {"--5", 0},
      {"+ 5", 0},
      {"-.", 0},
      {"-e5", 0},
      {"-0", -0.0},  // the sign applies to zero
      {"-.0", -0.0},
      {"-0.0e99999", -0.0},
      {"+0", 0.0},
      {"00012", 12},
      {"1.2.3", 1.2},
      {"1.5d-1", 0.15},
      {"1D+2", 100},
      {"1e+5", 1e5},
      {"1e-", 1},
      {"1e+x", 1},
      {"1ee5", 1},
      {"1e 5", 1},
      {"1e5.5", 1e5},
      {"29.85", 29.85},
      {"1.1e23", 1.1e23},                      // nearest double, not the one below it
      {"9007199254740993", 9007199254740992},  // 2^53 + 1: tie to even
      {"9007199254740995", 9007199254740996},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"0.000000000000000000000000000001", 1e-30},
  };
  ExpectValues(kRows);
}

// Where the number ends: just after it, or at the start when there is none.
TEST(ParseNumberTest, ReportsWhereTheNumberEnds) {
  static constexpr struct {
    const char* text;
    int end;
  } kRows[] = {
      {"3", 1},   {"  10", 4},  {"5.", 2},   {".5", 2},  {"1.e-003", 7}, {"2e", 1}, {"2e+", 1},
      {"2ex", 1}, {"1e5.5", 3}, {"3 km", 1}, {"1,5", 1}, {"1d3", 3},     {"-0", 2}, {"", 0},
      {"abc", 0}, {"-", 0},     {".", 0},    {"- 5", 0}, {"e5", 0},      {"  ", 0},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(ParseCopy(row.text).end, row.end) << '"' << row.text << '"';
  }
}

TEST(ParseNumberTest, EdgesOfTheDoubleRange) {
  const Row kRows[] = {
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"2.4703282292062328e-324", 4.9406564584124654e-324},  // just above half the smallest
      {"2.4703282292062327e-324", 0.0},
      {"-2.4703282292062327e-324", -0.0},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1.7976931348623158e308", 1.7976931348623157e308},  // below the midpoint to 2^1024
      {"1.7976931348623159e308", INFINITY},
      {"-1.8e+308", -INFINITY},
      {"1e000000000000000000005", 1e5},
      {"1e-99999999999999999999", 0.0},
      {"-1e-99999999999999999999", -0.0},
      {"1e99999999999999999999999999999999", INFINITY},
      {"0e99999999999999999999999999999999", 0.0},
  };
  ExpectValues(kRows);
}

// Digit counts far beyond what any double needs: the exponent of the point
// and the last nonzero digit still decide.
TEST(ParseNumberTest, LongTexts) {
  const std::string zeros(1000, '0');
  const std::string midpoint = "1.00000000000000011102230246251565404236316680908203125";
  const std::string below = "1.000000000000000111022302462515654042363166809082031249";
  const double above_one = std::nextafter(1.0, 2.0);
  const Row kRows[] = {
      {"1" + zeros, INFINITY},
      {"-0." + zeros + "1", -0.0},
      {"0." + zeros + "1e1001", 1},
      {"0." + zeros + "1d+1000", 0.1},
      {"1" + zeros + "e-1000", 1},
      {zeros + "5", 5},
      {midpoint, 1},  // an exact tie goes to the even neighbour
      {midpoint + zeros, 1},
      {midpoint + zeros + "1", above_one},  // a far digit breaks the tie
      {below + std::string(1000, '9'), 1},
      {"0.3" + std::string(2000, '3'), 1.0 / 3.0},
  };
  ExpectValues(kRows);
}

// The C library reads the same grammar once "d" is spelled "e"; with glibc
// and mingw-w64 it rounds correctly, so the two must agree to the bit. Text
// that converts to nothing is +0, which mingw-w64 says as -0 after a sign.
double ReferenceParse(std::string text) {
  for (char& c : text) {
    if (c == 'd' || c == 'D') {
      c = 'e';
    }
  }
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : value;
}

TEST(ParseNumberTest, RandomTextsAgreeWithTheCLibrary) {
  static constexpr char kAlphabet[] = " \t0123456789012345678901234567890123456789..eEdD+-+-";
  std::mt19937_64 random(42);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 40, ' ');
    for (char& c : text) {
      c = kAlphabet[random() % (sizeof kAlphabet - 1)];
    }
    EXPECT_EQ(Bits(Parse(text)), Bits(ReferenceParse(text))) << '"' << text << '"';
  }
}

TEST(ParseNumberTest, ShortestTextsOfRandomDoublesReadBack) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double x = std::bit_cast<double>(random());
    if (!std::isfinite(x)) {
      continue;
    }
    char text[40] = {};
    fmt::format_to_n(text, sizeof text - 1, "{}", x);
    EXPECT_EQ(Bits(Parse(text)), Bits(x)) << text;
  }
}

}  // namespace
