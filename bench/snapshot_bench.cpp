// SPDX-License-Identifier: MIT
// orbit-snapshot with every output against the plain drawn run: what the
// track, the animation, the PNG and the report add to a run; and each output
// against what it should be measured by: the bare step loop, ImageMagick's
// upscale of the same picture, gifsicle's optimisation of the same frames, a
// plotted point.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "model/calculation_run.h"
#include "snapshot/output_file.h"
#include "snapshot/snapshot_command.h"
#include "snapshot/track_csv.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"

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
    benchmark::DoNotOptimize(DrawWholeRun(canvas, OrbitParams{.duration = duration}));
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

// --- Each output against its own measure ---

// Runs a program to its end and gives the CPU time it took, user and system;
// a negative value when it could not be run or failed.
double ChildCpuSeconds(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times a program as a whole process, its file's size in "bytes".
void Process(benchmark::State& state, const std::vector<std::string>& arguments,
             const std::string& file) {
  for (auto _ : state) {
    const double cpu = ChildCpuSeconds(arguments);
    if (cpu < 0) {
      state.SkipWithError(("cannot run " + arguments[0]).c_str());
      return;
    }
    state.SetIterationTime(cpu);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

bool Installed(const char* program) {
  return ChildCpuSeconds({"sh", "-c", std::string("command -v ") + program + " >/dev/null"}) >= 0;
}

constexpr const char* kTenMillionSteps = "--ten-million-bare-steps";

void TenMillionBareSteps() {
  OrbitState s{};
  SetStartingValues(s, OrbitParams{.duration = 1e4});
  for (int i = 0; i < 10000000; ++i) {
    IntegrateStep(s);
  }
  benchmark::DoNotOptimize(s);
}

// A run of ten million steps with its picture (500,000 points), against the
// same steps alone, as whole processes: this program stands in for the bare
// loop.
std::string self;

void BM_TenMillionBareStepsProcess(benchmark::State& state) {
  Process(state, {self, kTenMillionSteps}, self);
}
BENCHMARK(BM_TenMillionBareStepsProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_TenMillionStepRunProcess(benchmark::State& state) {
  const std::string path = folder.Path("long-process.png");
  Process(state, {ORBIT_SNAPSHOT, "--duration=1e4", "--output", path}, path);
}
BENCHMARK(BM_TenMillionStepRunProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The default run's picture at --scale 8, against ImageMagick making the same
// picture from the one at scale 1 (CPU time and file size).
void BM_Scale8PictureProcess(benchmark::State& state) {
  const std::string path = folder.Path("scale8.png");
  Process(state, {ORBIT_SNAPSHOT, "--scale=8", "--output", path}, path);
}
BENCHMARK(BM_Scale8PictureProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ImageMagickScale8Process(benchmark::State& state) {
  const std::string picture = folder.Path("scale1.png");
  const std::string path = folder.Path("imagemagick8.png");
  if (!Installed("convert") || ChildCpuSeconds({ORBIT_SNAPSHOT, "--output", picture}) < 0) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  Process(state, {"convert", picture, "-filter", "point", "-resize", "800%", path}, path);
}
BENCHMARK(BM_ImageMagickScale8Process)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

// The default run's animation (151 frames), against gifsicle -O3 given the
// same frames: only the sizes count.
void BM_DefaultRunAnimation(benchmark::State& state) {
  snapshot::Options options;
  options.animation = folder.Path("default.gif");
  options.quiet = true;
  std::string report, error;
  for (auto _ : state) {
    if (!RunSnapshot(options, report, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(options.animation));
}
BENCHMARK(BM_DefaultRunAnimation)->Unit(benchmark::kMillisecond);

void BM_GifsicleOptimisedAnimation(benchmark::State& state) {
  const std::string animation = folder.Path("frames.gif");
  const std::string path = folder.Path("gifsicle.gif");
  if (!Installed("gifsicle") || ChildCpuSeconds({ORBIT_SNAPSHOT, "--animation", animation}) < 0) {
    state.SkipWithError("gifsicle is not installed");
    return;
  }
  Process(state, {"gifsicle", "-O3", animation, "-o", path}, path);
}
BENCHMARK(BM_GifsicleOptimisedAnimation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

// Ten thousand track rows, against the ten thousand plotted points of a
// plain run they would describe.
constexpr int kRows = 10000;

void BM_TenThousandTrackRows(benchmark::State& state) {
  OrbitState s{};
  SetStartingValues(s, OrbitParams{});
  s.ax = -0.1234567890123;
  s.ay = 4.4408920985006262e-16;
  const std::string path = folder.Path("rows.csv");
  std::string error;
  for (auto _ : state) {
    OutputFile file;
    if (!file.Open(path, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    TrackCsv track(file);
    for (int i = 0; i < kRows; ++i) {
      s.x += 1e-3;
      s.vy -= 3e-4;
      track.Row(s.t + i * 0.02, s, 195 + i % 7, 210 - i % 5);
    }
    if (!file.Finish(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
}
BENCHMARK(BM_TenThousandTrackRows)->Unit(benchmark::kMillisecond);

void BM_TenThousandPointRun(benchmark::State& state) {
  PlainRun(state, kRows * 0.02);
}
BENCHMARK(BM_TenThousandPointRun)->Unit(benchmark::kMillisecond);

}  // namespace

using Measure = RatioReporter::Measure;

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kTenMillionSteps) == 0) {
    TenMillionBareSteps();
    return 0;
  }
  self = std::filesystem::canonical("/proc/self/exe");
  // What the outputs cost is their own encoding: about 0.7 ms for a GIF frame
  // of the default run (its box of changes reaches from the time field to the
  // gauges) and 0.3 us for a track row of nine numbers, against a drawn run
  // of 0.5 us per point. The default run, where every one of its
  // 151 points is a frame, is therefore mostly encoding. The targets guard
  // against work done at every point that belongs to a frame (the long run
  // has 50000 points for its 300 frames) or to the end of the run, and
  // against track rows written without a buffer.
  return RunWithRatios(
      argc, argv,
      {
          {"BM_DefaultRunEveryOutput", "BM_PlainDefaultRun", 3000},
          {"BM_LongRunEveryOutput", "BM_PlainLongRun", 25},
          {"BM_LongRunTrack", "BM_PlainLongRun", 2.5},
          {"BM_LongRunAnimation", "BM_PlainLongRun", 22},
          {"BM_TenMillionStepRunProcess", "BM_TenMillionBareStepsProcess", 1.1,
           Measure::kChildCpuTime},
          {"BM_Scale8PictureProcess", "BM_ImageMagickScale8Process", 0.25, Measure::kChildCpuTime},
          {"BM_Scale8PictureProcess", "BM_ImageMagickScale8Process", 1, Measure::kBytes},
          {"BM_DefaultRunAnimation", "BM_GifsicleOptimisedAnimation", 1.15, Measure::kBytes},
          {"BM_TenThousandTrackRows", "BM_TenThousandPointRun", 1},
      });
}
