// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/ratio_main.h"
#include "model/calculation_run.h"
#include "model/orbit_state.h"
#include "model/run_observer.h"
#include "model/steady_clock.h"
#include "view/plot_step.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"

namespace {

constexpr int kStepsPerIteration = 1000;

OrbitState DefaultStart(double duration) {
  OrbitState s{};
  SetStartingValues(s, OrbitParams{.duration = duration});
  return s;
}

// The same arithmetic as IntegrateStep, on locals, as the floor to measure
// the record-based step against.
void BM_BareStepLoop(benchmark::State& state) {
  const OrbitState start = DefaultStart(3);
  for (auto _ : state) {
    double x = start.x, y = start.y, vx = start.vx, vy = start.vy, ax = 0, ay = 0, r = 0;
    const double dt = start.dt;
    for (int i = 0; i < kStepsPerIteration; ++i) {
      r = std::sqrt(x * x + y * y);
      const double r3 = r * r * r;
      ax = (x / r3) * -kSunGravity;
      vx = vx + ax * dt;
      x = x + vx * dt;
      ay = (y / r3) * -kSunGravity;
      vy = vy + ay * dt;
      y = y + vy * dt;
    }
    benchmark::DoNotOptimize(x + y + vx + vy + ax + ay + r);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}
BENCHMARK(BM_BareStepLoop);

void BM_IntegrateStep(benchmark::State& state) {
  const OrbitState start = DefaultStart(3);
  for (auto _ : state) {
    OrbitState s = start;
    for (int i = 0; i < kStepsPerIteration; ++i) {
      IntegrateStep(s);
    }
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}
BENCHMARK(BM_IntegrateStep);

void BM_PlotStep(benchmark::State& state) {
  RasterCanvas canvas;
  PlotMemory plot{};
  OrbitState s = DefaultStart(1e9);
  for (auto _ : state) {
    for (int i = 0; i < s.stepsPerPlot; ++i) {
      IntegrateStep(s);
    }
    PlotStep(canvas, plot, s);
    s.t = BatchTime(s);
  }
}
BENCHMARK(BM_PlotStep);

// A million steps (1000 years at 0.001), drawn on a raster canvas and
// brought up to date at the end, against the same million steps without
// drawing.
constexpr double kLongDuration = 1000;

void BM_BareMillionSteps(benchmark::State& state) {
  for (auto _ : state) {
    OrbitState s = DefaultStart(kLongDuration);
    for (int i = 0; i < 1000000; ++i) {
      IntegrateStep(s);
    }
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_BareMillionSteps)->Unit(benchmark::kMillisecond);

// The run's own loop: batches, the time, the far-field test and the paced
// clock reads, with an observer that draws nothing.
struct UndrawnRun : RunObserver {
  void Scene(const OrbitState&) override {}
  bool PlotPoint(OrbitState&) override { return true; }
  std::int64_t Nanoseconds() override { return SteadyNanoseconds(); }
};

void BM_UndrawnMillionStepRun(benchmark::State& state) {
  for (auto _ : state) {
    OrbitState s = DefaultStart(kLongDuration);
    UndrawnRun run;
    benchmark::DoNotOptimize(RunCalculation(s, run));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_UndrawnMillionStepRun)->Unit(benchmark::kMillisecond);

// The same million steps in one batch, split only by the clock reads.
void BM_OneBatchMillionStepRun(benchmark::State& state) {
  for (auto _ : state) {
    OrbitState s{};
    SetStartingValues(s, OrbitParams{.duration = 0.01, .timeStep = kPlotSpacing / 1e6});
    UndrawnRun run;
    benchmark::DoNotOptimize(RunCalculation(s, run));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_OneBatchMillionStepRun)->Unit(benchmark::kMillisecond);

// A Start and its whole run, drawn on a raster canvas. scripts/web bench
// times the same work in the browser edition against these.
void DrawnRunOf(benchmark::State& state, const OrbitParams& values) {
  RasterCanvas canvas;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawWholeRun(canvas, values));
  }
}

void BM_DrawnMillionStepRun(benchmark::State& state) {
  DrawnRunOf(state, OrbitParams{.duration = kLongDuration});
}
BENCHMARK(BM_DrawnMillionStepRun)->Unit(benchmark::kMillisecond);

void BM_DrawnDefaultRun(benchmark::State& state) {
  DrawnRunOf(state, OrbitParams{});
}
BENCHMARK(BM_DrawnDefaultRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {
                           {"BM_IntegrateStep", "BM_BareStepLoop", 1.1},
                           {"BM_UndrawnMillionStepRun", "BM_BareMillionSteps", 1.1},
                           {"BM_OneBatchMillionStepRun", "BM_BareMillionSteps", 1.1},
                           {"BM_DrawnMillionStepRun", "BM_BareMillionSteps", 1.5},
                       });
}
