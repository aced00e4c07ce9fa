// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "model/calculation_run.h"
#include "model/orbit_params.h"
#include "model/orbit_state.h"
#include "view/run_drawing.h"

// What --report tells about a finished run.
struct RunFacts {
  OrbitParams values;
  std::int32_t stepsPerPlot;
  RunResult run;
  PlotCounts counts;
  OrbitState start;  // right after the Start
  OrbitState end;
};

// The report as JSON. Numbers that are not finite are null.
std::string ReportJson(const RunFacts& facts);
