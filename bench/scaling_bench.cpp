// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/ratio_main.h"
#include "shell/nearest_scaler.h"

namespace {

// Size of the source frame in pixels, the one every target is scaled from.
constexpr int kWidth = 632;
constexpr int kHeight = 434;

struct Target {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
  // The target is the frame times scale, rounded: at 150, 632 by 434 becomes 948 by 651; at 200,
  // 1264 by 868.
  explicit Target(double scale)
      : width(static_cast<int>(std::lround(kWidth * scale))),
        height(static_cast<int>(std::lround(kHeight * scale))),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
};

std::vector<std::uint32_t> Picture() {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Opaque top byte, the rest varying with the index, so the frame is not one flat colour.
    pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  }
  return pixels;
}

// A whole frame at the screen's scale, as every frame of a run is painted.
void BM_ScaleFrame(benchmark::State& state) {
  // Args are percentages: 150 gives a scale of 1.5.
  const double scale = static_cast<double>(state.range(0)) / 100;
  const std::vector<std::uint32_t> source = Picture();
  Target target(scale);
  NearestScaler scaler;
  // Fit runs once, outside the timed loop; each timed Scale covers the whole target rectangle.
  scaler.Fit(kWidth, kHeight, target.width, target.height, scale);
  for (auto _ : state) {
    scaler.Scale(source.data(), kWidth, target.pixels.data(), target.width,
                 {0, 0, target.width, target.height});
    benchmark::DoNotOptimize(target.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleFrame)->Arg(150)->Arg(200);

// The least any frame of that size costs: one copy of its bytes.
void BM_CopyFrame(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 100;
  const Target from(scale);
  Target target(scale);
  for (auto _ : state) {
    // Four bytes per pixel: at 200, 1264 times 868 pixels make 4,388,608 bytes.
    std::memcpy(target.pixels.data(), from.pixels.data(), target.pixels.size() * 4);
    benchmark::DoNotOptimize(target.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrame)->Arg(150)->Arg(200);

}  // namespace

int main(int argc, char** argv) {
  // Names carry the argument after a slash, as the reporter keys them; scaling may cost at most
  // twice a plain copy of the same frame.
  return RunWithRatios(
      argc, argv,
      {{"BM_ScaleFrame/150", "BM_CopyFrame/150", 2}, {"BM_ScaleFrame/200", "BM_CopyFrame/200", 2}});
}
