// SPDX-License-Identifier: MIT
// orbit-snapshot: one confirmed Start of a freshly started program, without
// the start-up picture, written as a PNG of the client area, a track, an
// animation and/or a JSON report. For figures, lessons, scripts and tests.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "calculation_run.h"
#include "gif_animation.h"
#include "output_file.h"
#include "png_file.h"
#include "progress_line.h"
#include "raster_canvas.h"
#include "report.h"
#include "run_drawing.h"
#include "run_rule.h"
#include "slide_picture.h"
#include "snapshot_options.h"
#include "snapshot_run.h"
#include "system_file.h"
#include "track_csv.h"

namespace {

constexpr int kFileError = 1;
constexpr int kUsageError = 2;

int Fail(int exitCode, const std::string& message) {
  std::fprintf(stderr, "orbit-snapshot: %s\n", message.c_str());
  return exitCode;
}

std::string RefusalMessage(const RunRefusal& refusal) {
  if (refusal.timeStep) {
    return "--step cannot complete a run: it must be a positive number of years, not below "
           "about 1e-11, so that a plotted point takes at most 2147483647 steps";
  }
  return "--duration must be a finite number of years";
}

// Text for standard output, checked like any file.
int PrintText(const std::string& text) {
  OutputFile out;
  std::string error;
  if (!out.Open("-", error)) {
    return Fail(kFileError, error);
  }
  out.Write(text);
  return out.Finish(error) ? 0 : Fail(kFileError, error);
}

// The files asked for, opened before the run so that a bad path costs no
// waiting; any not finished are discarded when this goes.
struct OutputFiles {
  OutputFile picture, track, animation;
};

bool OpenOutputs(const Options& options, OutputFiles& files, std::string& error) {
  return (options.output.empty() || files.picture.Open(options.output, error)) &&
         (options.track.empty() || files.track.Open(options.track, error)) &&
         (options.animation.empty() || files.animation.Open(options.animation, error));
}

bool FinishOutputs(const Options& options, const RasterCanvas& canvas, OutputFiles& files,
                   GifAnimation* animation, std::string& error) {
  if (animation != nullptr && !(animation->Finish(error) && files.animation.Finish(error))) {
    return false;
  }
  if (!options.track.empty() && !files.track.Finish(error)) {
    return false;
  }
  if (options.output.empty()) {
    return true;
  }
  const Picture picture =
      SlidePicture(canvas.pixels(), canvas.width(), canvas.height(), options.scale, options.light);
  return WritePng(picture, files.picture, error) && files.picture.Finish(error);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  switch (ParseArguments(argc, argv, options, error)) {
    case Command::kHelp:
      return PrintText(kHelp);
    case Command::kVersion:
      return PrintText(std::string("orbit-snapshot ") + ORBIT_VERSION + "\n");
    case Command::kUsageError:
      return Fail(kUsageError, error);
    case Command::kRun:
      break;
  }
  if (const RunRefusal refusal = RefusalOf(options.values)) {
    return Fail(kUsageError, RefusalMessage(refusal));
  }

  RemoveTemporaryFilesOnInterrupt();
  OutputFiles files;
  if (!OpenOutputs(options, files, error)) {
    return Fail(kFileError, error);
  }

  OrbitState s{};
  PlotMemory plot{};
  RasterCanvas canvas;
  const PlotCounts started = BeginCalculation(canvas, plot, s, options.values);
  const OrbitState start = s;
  std::optional<TrackCsv> track;
  if (!options.track.empty()) {
    track.emplace(files.track);
  }
  std::optional<GifAnimation> animation;
  if (!options.animation.empty()) {
    animation.emplace(files.animation, canvas.width(), canvas.height(), options.scale,
                      options.light);
  }
  ProgressLine progress(!options.quiet && StandardErrorIsTerminal());
  SnapshotRun drawing(
      canvas, plot, started, s,
      {track ? &*track : nullptr, animation ? &*animation : nullptr, options.frames, &progress});
  const RunResult run = RunCalculation(s, drawing);
  drawing.Flush();
  progress.Clear();
  drawing.EndAnimation();

  if (!FinishOutputs(options, canvas, files, animation ? &*animation : nullptr, error)) {
    return Fail(kFileError, error);
  }
  if (options.report) {
    return PrintText(
        ReportJson({options.values, start.stepsPerPlot, run, drawing.counts(), start, s}));
  }
  return 0;
}
