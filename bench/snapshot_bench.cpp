// SPDX-License-Identifier: MIT
// orbit-snapshot with every output against the plain drawn run: what the
// track, the animation, the PNG and the report add to a run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/plain_run.h"
#include "bench/ratio_main.h"
#include "snapshot/snapshot_command.h"
#include "view/raster_canvas.h"

namespace {

// The files go to a folder of this process's own, removed at the end; in
// memory where the system has a place for it, so that the disk's speed
// stays out of the ratios.
std::string BaseFolder() {
  if (const char* base = std::getenv("TMPDIR")) {
    return base;
  }
  return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
}

class BenchFolder {
 public:
  BenchFolder() {
    path_ = BaseFolder() + "/orbit-bench-XXXXXX";
    if (mkdtemp(path_.data()) == nullptr) {
      std::abort();
    }
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::string Path(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

const BenchFolder folder;

void PlainRun(benchmark::State& state, double duration) {
  RasterCanvas canvas;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlainDrawnRun(canvas, OrbitParams{.duration = duration}));
  }
}

struct Outputs {
  bool picture, track, animation;
};

void WithOutputs(benchmark::State& state, double duration, Outputs outputs) {
  snapshot::Options options;
  options.values.duration = duration;
  options.output = outputs.picture ? folder.Path("run.png") : "";
  options.track = outputs.track ? folder.Path("run.csv") : "";
  options.animation = outputs.animation ? folder.Path("run.gif") : "";
  options.report = true;
  options.quiet = true;
  std::string report, error;
  for (auto _ : state) {
    if (!RunSnapshot(options, report, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
}

constexpr Outputs kEveryOutput{true, true, true};

// The default run: 151 points, every one a frame.
void BM_PlainDefaultRun(benchmark::State& state) {
  PlainRun(state, 3);
}
BENCHMARK(BM_PlainDefaultRun)->Unit(benchmark::kMillisecond);

void BM_DefaultRunEveryOutput(benchmark::State& state) {
  WithOutputs(state, 3, kEveryOutput);
}
BENCHMARK(BM_DefaultRunEveryOutput)->Unit(benchmark::kMillisecond);

// A million steps: 50000 track rows, and the 300 frames spread over them.
void BM_PlainLongRun(benchmark::State& state) {
  PlainRun(state, 1000);
}
BENCHMARK(BM_PlainLongRun)->Unit(benchmark::kMillisecond);

void BM_LongRunEveryOutput(benchmark::State& state) {
  WithOutputs(state, 1000, kEveryOutput);
}
BENCHMARK(BM_LongRunEveryOutput)->Unit(benchmark::kMillisecond);

void BM_LongRunTrack(benchmark::State& state) {
  WithOutputs(state, 1000, {false, true, false});
}
BENCHMARK(BM_LongRunTrack)->Unit(benchmark::kMillisecond);

void BM_LongRunAnimation(benchmark::State& state) {
  WithOutputs(state, 1000, {false, false, true});
}
BENCHMARK(BM_LongRunAnimation)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // What the outputs cost is their own encoding: about 1.5 ms for a GIF frame
  // in giflib's encoder and 0.5 us for a track row of nine numbers, against
  // a drawn run of 0.5 us per point. The default run, where every one of its
  // 151 points is a frame, is therefore mostly encoding. The targets guard
  // against work done at every point that belongs to a frame (the long run
  // has 50000 points for its 300 frames) or to the end of the run, and
  // against track rows written without a buffer.
  return RunWithRatios(argc, argv,
                       {
                           {"BM_DefaultRunEveryOutput", "BM_PlainDefaultRun", 3000},
                           {"BM_LongRunEveryOutput", "BM_PlainLongRun", 25},
                           {"BM_LongRunTrack", "BM_PlainLongRun", 2.5},
                           {"BM_LongRunAnimation", "BM_PlainLongRun", 22},
                       });
}
