// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <random>
#include <vector>

#include "bench/ratio_main.h"
#include "view/number_text/number_text.h"

namespace {

// What a run shows: accelerations in % of the Earth's, speeds in km/s,
// elapsed years, and the step counts of the confirmation dialog.
std::vector<double> PlotValues() {
  // A fixed seed gives every run and repetition the same 1024 values, so the formatter and its
  // baseline always see identical input.
  std::mt19937_64 random(1997);
  std::uniform_real_distribution<double> acceleration(5, 500);
  std::uniform_real_distribution<double> speed(5, 60);
  std::uniform_real_distribution<double> time(0, 100);
  // Step counts are whole numbers held as doubles, so the formatter is also timed on integral
  // values, not only on fractions.
  std::uniform_int_distribution<int> steps(1, 1000000);
  std::vector<double> values;
  for (int i = 0; i < 256; ++i) {
    values.push_back(acceleration(random));
    values.push_back(speed(random));
    values.push_back(time(random));
    // Four values per round over 256 rounds: 1024 values per benchmark iteration, the count
    // SetItemsProcessed reports.
    values.push_back(steps(random));
  }
  return values;
}

void BM_ToChars17Digits(benchmark::State& state) {
  const std::vector<double> values = PlotValues();
  char text[32];
  for (auto _ : state) {
    for (const double value : values) {
      // Scientific with 16 digits after the point gives 17 significant digits; this is the cost
      // FormatNumber is held to within 1.5 times, and 32 chars hold it.
      benchmark::DoNotOptimize(
          std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ToChars17Digits);

void FormatAll(benchmark::State& state, int digits) {
  const std::vector<double> values = PlotValues();
  char text[32];
  for (auto _ : state) {
    for (const double value : values) {
      // ClobberMemory after each call makes the characters written into text count, so the work
      // cannot be skipped or merged across values.
      benchmark::DoNotOptimize(FormatNumber(value, digits, text));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_FormatNumber3Digits(benchmark::State& state) {
  FormatAll(state, 3);
}
BENCHMARK(BM_FormatNumber3Digits);

void BM_FormatNumber6Digits(benchmark::State& state) {
  FormatAll(state, 6);
}
BENCHMARK(BM_FormatNumber6Digits);

// Texts as the dialogs hold them.
constexpr const char* kDialogTexts[] = {"3.", "1.e-003", "0.3", "29.85", "1.5e2"};

void BM_FromChars(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kDialogTexts) {
      // Reset before each text so every parse starts from the same value.
      double value = 0;
      // std::from_chars needs an end pointer, so the strlen is part of the baseline, while
      // ParseNumber is given only the text.
      benchmark::DoNotOptimize(std::from_chars(text, text + std::strlen(text), value));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kDialogTexts)));
}
BENCHMARK(BM_FromChars);

void BM_ParseNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kDialogTexts) {
      benchmark::DoNotOptimize(ParseNumber(text));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kDialogTexts)));
}
BENCHMARK(BM_ParseNumber);

}  // namespace

int main(int argc, char** argv) {
  // Each line caps the measured CPU time at that multiple of its baseline's, compared on the
  // fastest repetitions.
  return RunWithRatios(argc, argv,
                       {
                           {"BM_FormatNumber3Digits", "BM_ToChars17Digits", 1.5},
                           {"BM_FormatNumber6Digits", "BM_ToChars17Digits", 1.5},
                           {"BM_ParseNumber", "BM_FromChars", 1.2},
                       });
}
