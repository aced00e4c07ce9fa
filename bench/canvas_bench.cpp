// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/ratio_main.h"
#include "view/raster_canvas.h"

namespace {

// The integration steps behind one plotted point of a million-step run
// (50,000 points): the drawing of a point should cost no more than they do.
constexpr int kStepsPerPoint = 20;

void BM_StepsOfOnePoint(benchmark::State& state) {
  double x = 3, y = 0, vx = 0, vy = 2.1, ax = 0, ay = 0;
  const double dt = 0.001;
  for (auto _ : state) {
    for (int i = 0; i < kStepsPerPoint; ++i) {
      const double r = std::sqrt(x * x + y * y);
      const double r3 = r * r * r;
      ax = (x / r3) * -39.47841760435743;
      vx = vx + ax * dt;
      x = x + vx * dt;
      ay = (y / r3) * -39.47841760435743;
      vy = vy + ay * dt;
      y = y + vy * dt;
    }
    benchmark::DoNotOptimize(x + y + vx + vy + ax + ay);
  }
}
BENCHMARK(BM_StepsOfOnePoint);

// What one plotted point draws: a track segment, three value fields, a time
// marker (drawn only now and then in a run; always here), and two vectors,
// each erased, given its origin disc and drawn again.
void DrawPoint(RasterCanvas& canvas, int i) {
  const int x = 200 + i % 200;
  const int y = 100 + i % 100;
  {
    SelectedPen pen(canvas, {kRed, 2});
    canvas.MoveTo(x - 3, y - 1);
    canvas.LineTo(x, y);
  }
  canvas.Text(345, 328, "100 ");
  canvas.Text(525, 328, "10. ");
  canvas.Text(25, 10, "0.3");
  {
    SelectedPen pen(canvas, {kGray, 2});
    canvas.Ellipse(x - 3, y - 3, x + 3, y + 3);
  }
  struct Vector {
    int x, y, dx, dy;
    Colour colour;
  };
  for (const Vector& v : {Vector{400, 390, -19, 2, kGreen}, Vector{550, 390, 3, 25, kYellow}}) {
    {
      SelectedPen eraser(canvas, {kBlack, 2});
      canvas.MoveTo(v.x, v.y);
      canvas.LineTo(v.x + v.dx + 1, v.y + v.dy);
    }
    SelectedPen pen(canvas, {v.colour, 2});
    canvas.MoveTo(v.x, v.y);
    canvas.Ellipse(v.x - 3, v.y - 3, v.x + 3, v.y + 3);
    canvas.LineTo(v.x + v.dx, v.y + v.dy);
  }
}

void BM_DrawOnePoint(benchmark::State& state) {
  RasterCanvas canvas;
  int i = 0;
  for (auto _ : state) {
    DrawPoint(canvas, ++i);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawOnePoint);

// Close to the sun the vectors run far off the surface; only their visible
// pixels may cost anything.
void BM_FarLines(benchmark::State& state) {
  RasterCanvas canvas;
  SelectedPen pen(canvas, {kGreen, 2});
  int i = 0;
  for (auto _ : state) {
    ++i;
    canvas.MoveTo(400, 390);
    canvas.LineTo(-2000000000 + i, 1500000000 - 3 * i);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FarLines);

// The reference circle of a far start: a huge box, a few visible rows.
void BM_HugeEllipse(benchmark::State& state) {
  RasterCanvas canvas;
  SelectedPen pen(canvas, {kWhite, 2});
  SelectedBrush brush(canvas, {kBlack});
  for (auto _ : state) {
    canvas.Ellipse(-1749999700, -1749999790, 1750000300, 1750000210);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HugeEllipse);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {
                           {"BM_DrawOnePoint", "BM_StepsOfOnePoint", 1.0},
                       });
}
