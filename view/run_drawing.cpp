// SPDX-License-Identifier: MIT
#include "run_drawing.h"

#include "scene.h"

namespace {

struct RunTarget {
  Canvas& canvas;
  PlotMemory& plot;
  PointObserver observer;
};

void DrawSceneAndLabels(void* context, const OrbitState& s) {
  auto& target = *static_cast<RunTarget*>(context);
  DrawScene(target.canvas, s);
  DrawLabels(target.canvas);
}

bool PlotPoint(void* context, OrbitState& s) {
  auto& target = *static_cast<RunTarget*>(context);
  PlotStep(target.canvas, target.plot, s);
  return target.observer.afterPoint == nullptr ||
         target.observer.afterPoint(target.observer.context);
}

bool KeepGoing(void* context) {
  const auto& target = *static_cast<RunTarget*>(context);
  return target.observer.duringBatch == nullptr ||
         target.observer.duringBatch(target.observer.context);
}

}  // namespace

RunResult DrawCalculation(Canvas& canvas, PlotMemory& plot, OrbitState& s, PointObserver observer) {
  RunTarget target{canvas, plot, observer};
  return RunCalculation(s, RunDrawing{&target, DrawSceneAndLabels, PlotPoint, KeepGoing});
}
