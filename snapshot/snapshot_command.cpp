// SPDX-License-Identifier: MIT
#include "snapshot/snapshot_command.h"

#include <optional>

#include "model/calculation_run.h"
#include "snapshot/gif_animation.h"
#include "snapshot/output_file.h"
#include "snapshot/png_file.h"
#include "snapshot/progress_line.h"
#include "snapshot/report.h"
#include "snapshot/slide_picture.h"
#include "snapshot/snapshot_run.h"
#include "snapshot/system_file.h"
#include "snapshot/track_csv.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"

namespace {

// The files asked for, opened before the run so that a bad path costs no
// waiting; any not finished are discarded when this goes.
struct OutputFiles {
  OutputFile picture, track, animation;
};

// Stops at the first output that fails to open and leaves its message in error; an empty path
// means that output was not asked for.
bool OpenOutputs(const snapshot::Options& options, OutputFiles& files, std::string& error) {
  return (options.output.empty() || files.picture.Open(options.output, error)) &&
         (options.track.empty() || files.track.Open(options.track, error)) &&
         (options.animation.empty() || files.animation.Open(options.animation, error));
}

// Order matters here: the animation's encoder finishes before its file, and the track is finished
// before the PNG is encoded from the final canvas. Any failure returns at once and leaves the
// later files unfinished.
bool FinishOutputs(const snapshot::Options& options, const RasterCanvas& canvas, OutputFiles& files,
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
  SlideRows slide(canvas, options.light);
  return WritePng(slide, options.scale, files.picture, error) && files.picture.Finish(error);
}

}  // namespace

bool RunSnapshot(const snapshot::Options& options, std::string& report, std::string& error) {
  OutputFiles files;
  if (!OpenOutputs(options, files, error)) {
    return false;
  }

  OrbitState s{};
  PlotMemory plot{};
  RasterCanvas canvas;
  std::optional<TrackCsv> track;
  if (!options.track.empty()) {
    track.emplace(files.track);
  }
  std::optional<GifAnimation> animation;
  if (!options.animation.empty()) {
    animation.emplace(files.animation, canvas.width(), canvas.height(), options.scale,
                      options.light);
  }
  // The drawing reaches the progress line through a pointer, and the line is cleared right after
  // the run, before the animation ends and the files are finished, so that a later message starts
  // on an empty line.
  ProgressLine progress(!options.quiet && snapshot::StandardErrorIsTerminal());
  SnapshotRun drawing(
      canvas, plot,
      {track ? &*track : nullptr, animation ? &*animation : nullptr, options.frames, &progress});
  // s ends as the final state, which the report uses as its end; drawing.start() keeps the state
  // right after the Start.
  const RunResult run = DrawWholeRun(drawing, s, options.values);
  progress.Clear();
  drawing.EndAnimation();

  if (!FinishOutputs(options, canvas, files, animation ? &*animation : nullptr, error)) {
    return false;
  }
  if (options.report) {
    // The report is built only after every file has finished, so a failed write returns an error
    // and no report.
    report = ReportJson(
        {options.values, drawing.start().stepsPerPlot, run, drawing.counts(), drawing.start(), s});
  }
  return true;
}
