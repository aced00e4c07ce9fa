// SPDX-License-Identifier: MIT
// orbit-snapshot: one confirmed Start of a freshly started program, without
// the start-up picture, written as a PNG of the client area and/or reported
// as JSON. For figures, scripts and tests.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "calculation_run.h"
#include "number_text.h"
#include "orbit_params.h"
#include "png_file.h"
#include "raster_canvas.h"
#include "run_drawing.h"
#include "run_rule.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kRunFailure = 1;

constexpr const char* kHelp =
    "Usage: orbit-snapshot [options]\n"
    "Runs one calculation as the window program would and writes the picture.\n"
    "\n"
    "  --distance AU       starting distance from the sun (default 3)\n"
    "  --speed KMS         starting speed in km/s (default 10)\n"
    "  --duration YEARS    duration of the calculation (default 3)\n"
    "  --step YEARS        calculation time step (default 0.001)\n"
    "  --markers YEARS     time between two time markers (default 0.3)\n"
    "  --output FILE.png   write the client area as a PNG\n"
    "  --report            print the run's counts and final state as JSON\n"
    "  --help              print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Numbers are read as the parameter dialog reads them (\"1.e-003\", \"1d3\").\n"
    "Either --output or --report is required.\n"
    "\n"
    "Example: orbit-snapshot --distance 2 --speed 25 --output orbit.png\n"
    "\n"
    "Exit status:\n"
    "  0  the run was drawn and written\n"
    "  1  the output file could not be written\n"
    "  2  the command line was wrong: an unknown option, a value that is not a\n"
    "     number, or values that cannot complete a run\n";

struct Options {
  OrbitParams values;
  std::string output;
  bool report = false;
};

int Fail(const std::string& message, int exitCode = kUsageError) {
  std::fprintf(stderr, "orbit-snapshot: %s\n", message.c_str());
  return exitCode;
}

double* ValueOption(Options& options, std::string_view name) {
  if (name == "--distance")
    return &options.values.distance;
  if (name == "--speed")
    return &options.values.speed;
  if (name == "--duration")
    return &options.values.duration;
  if (name == "--step")
    return &options.values.timeStep;
  if (name == "--markers")
    return &options.values.markerInterval;
  return nullptr;
}

// Returns -1 to go on, otherwise the exit code.
int ParseArguments(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    std::string_view name = argument;
    const char* value = nullptr;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argv[i] + equals + 1;
    }
    if (name == "--help" || name == "--version" || name == "--report") {
      if (value != nullptr) {
        error = "option " + std::string(name) + " takes no value";
        return kUsageError;
      }
      if (name == "--help") {
        std::fputs(kHelp, stdout);
        return 0;
      }
      if (name == "--version") {
        std::printf("orbit-snapshot %s\n", ORBIT_VERSION);
        return 0;
      }
      options.report = true;
      continue;
    }
    double* number = ValueOption(options, name);
    if (number == nullptr && name != "--output") {
      error = "unknown option '" + std::string(argument) + "' (see --help)";
      return kUsageError;
    }
    if (value == nullptr) {
      if (i + 1 == argc) {
        error = "option " + std::string(name) + " needs a value";
        return kUsageError;
      }
      value = argv[++i];
    }
    if (number == nullptr) {
      options.output = value;
    } else {
      // Read as the dialog reads, but the whole value has to be the number.
      const char* end = value;
      *number = ParseNumber(value, &end);
      if (end == value || *end != '\0') {
        error = "option " + std::string(name) + ": '" + value + "' is not a number";
        return kUsageError;
      }
    }
  }
  if (options.output.empty() && !options.report) {
    error = "nothing to do: give --output FILE.png or --report (see --help)";
    return kUsageError;
  }
  return -1;
}

std::string RefusalMessage(const RunRefusal& refusal) {
  if (refusal.timeStep) {
    return "--step cannot complete a run: it must be a positive number of years, not below "
           "about 1e-11, so that a plotted point takes at most 2147483647 steps";
  }
  return "--duration must be a finite number of years";
}

void PrintNumber(const char* key, double value) {
  if (std::isfinite(value)) {
    std::printf("  \"%s\": %.17g,\n", key, value);
  } else {
    std::printf("  \"%s\": null,\n", key);
  }
}

void PrintReport(const Options& options, std::int32_t stepsPerPlot, const RunResult& run,
                 const PlotCounts& counts, const OrbitState& s) {
  std::printf("{\n");
  PrintNumber("distance", options.values.distance);
  PrintNumber("speed", options.values.speed);
  PrintNumber("duration", options.values.duration);
  PrintNumber("step", options.values.timeStep);
  PrintNumber("marker_interval", options.values.markerInterval);
  std::printf("  \"steps_per_plot\": %d,\n", stepsPerPlot);
  std::printf("  \"batches\": %lld,\n", static_cast<long long>(run.batches));
  std::printf("  \"markers\": %lld,\n", static_cast<long long>(counts.markers));
  std::printf("  \"plotted_points\": %lld,\n", static_cast<long long>(counts.points));
  const struct {
    const char* name;
    double value;
  } fields[] = {{"x", s.x},   {"y", s.y}, {"vx", s.vx}, {"vy", s.vy}, {"ax", s.ax},
                {"ay", s.ay}, {"r", s.r}, {"t", s.t},   {"dt", s.dt}, {"nextMarker", s.nextMarker}};
  std::printf("  \"state\": {");
  for (const auto& field : fields) {
    std::printf("\"%s\": \"%a\", ", field.name, field.value);
  }
  std::printf("\"stepsPerPlot\": %d}\n}\n", s.stepsPerPlot);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (const int exitCode = ParseArguments(argc, argv, options, error); exitCode >= 0) {
    return exitCode == 0 ? 0 : Fail(error);
  }
  if (const RunRefusal refusal = RefusalOf(options.values)) {
    return Fail(RefusalMessage(refusal));
  }

  OrbitState s{};
  PlotMemory plot{};
  RasterCanvas canvas;
  DrawnRun drawing(canvas, plot, BeginCalculation(canvas, plot, s, options.values));
  const std::int32_t stepsPerPlot = s.stepsPerPlot;
  const RunResult run = RunCalculation(s, drawing);
  drawing.Flush();

  if (!options.output.empty() &&
      !WritePng(options.output, canvas.width(), canvas.height(), canvas.pixels(), error)) {
    return Fail(error, kRunFailure);
  }
  if (options.report) {
    PrintReport(options, stepsPerPlot, run, drawing.counts(), s);
  }
  return 0;
}
