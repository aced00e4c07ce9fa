// SPDX-License-Identifier: MIT
#include "snapshot/snapshot_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "model/calculation_run.h"
#include "snapshot/message_text.h"
#include "snapshot/system_file.h"
#include "view/number_text/number_text.h"

namespace snapshot {
namespace {

// Shared by CheckCombination, which compares the names as written, and OutputsAreDistinct, which
// compares what those names refer to.
constexpr const char* kOneOnStandardOutput =
    "only one of --report and the files given as '-' (or as another name of standard "
    "output) can go to standard output";

// AnimationWarning stays silent while both limits hold: at most 1000 frames and at most 100 MB
// estimated.
constexpr double kFramesWithoutWarning = 1000;
constexpr double kMegabytesWithoutWarning = 100;

// The shortest text that reads back as `value`.
std::string Shortest(double value) {
  // If to_chars fails, the help shows "?" instead of a cut-off number.
  char text[32];
  const auto [end, problem] = std::to_chars(text, text + sizeof text, value);
  return problem == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

// The defaults are read from a default-constructed OrbitParams, so the help shows the values a run
// uses when an option is not given.
std::string HelpText() {
  const OrbitParams defaults{};
  const auto line = [](std::string_view option, const std::string& words) {
    // Option names are padded with spaces to column 22 so that these descriptions line up with the
    // hand-written lines, whose text also starts there: two spaces and "--output=FILE" take 15
    // columns, and seven spaces follow.
    constexpr std::size_t kColumn = 22;
    std::string text = "  " + std::string(option);
    text.resize(kColumn, ' ');
    return text + words + "\n";
  };
  const auto byDefault = [](double value) { return " (default " + Shortest(value) + ")"; };
  return "Usage: orbit-snapshot [OPTION]...\n"
         "Run one calculation as the window program runs it, without a window, and write\n"
         "its picture, its track, an animation of it or a report on it.\n"
         "\n"
         "Values of the run:\n" +
         line("--distance=AU", "starting distance from the sun" + byDefault(defaults.distance)) +
         line("--speed=KMS", "starting speed in km/s" + byDefault(defaults.speed)) +
         line("--duration=YEARS", "duration of the calculation" + byDefault(defaults.duration)) +
         line("--step=YEARS", "calculation time step" + byDefault(defaults.timeStep)) +
         line("--markers=YEARS",
              "time between two time markers" + byDefault(defaults.markerInterval)) +
         "\n"
         "What to write, at least one; a FILE of - is standard output:\n"
         "  --output=FILE       the picture as a PNG\n"
         "  --track=FILE        every plotted point as CSV, the starting point first:\n"
         "                      t,x,y,vx,vy,ax,ay in years, AU, AU/year and AU/year^2,\n"
         "                      t being the time of the state, then the pixel px,py\n"
         "  --animation=FILE    the run as it is drawn, as an animated GIF\n"
         "  --report            the run's counts, the orbit's figures (semi-major axis,\n"
         "                      eccentricity, period, energy at start and end, drift) and\n"
         "                      the final state, as JSON on standard output\n"
         "\n"
         "How to write it:\n" +
         line("--scale=N",
              "each pixel becomes an N x N block, N from 1 to " + std::to_string(kLargestScale)) +
         "  --light             a white slide for projectors, every colour at least 3:1\n"
         "                      against white: black becomes white, white black, green\n"
         "                      dark green, yellow ochre, gray dark gray; red stays, and\n"
         "                      the texts are black on white\n" +
         line("--frames=N", "frames of the animation, 1 to " + std::to_string(kMostFrames) +
                                " (default " + std::to_string(kDefaultFrames) + ")") +
         "  --quiet             no progress line (shown only on a terminal, after 1 s)\n"
         "  --help              display this help and exit\n"
         "  --version           output version information and exit\n"
         "\n"
         "Numbers are read as the parameter dialog reads them (1.e-003, 1d3). A file is\n"
         "written under a temporary name beside it and renamed when complete, keeping\n"
         "the owner and permissions of the file it replaces; a device, a FIFO and\n"
         "standard output by any name (/dev/stdout, or the file it goes to) are written\n"
         "in place, a symbolic link is followed to its target.\n"
         "\n"
         "Examples:\n"
         "  orbit-snapshot --output=orbit.png\n"
         "                      the default run as a picture\n"
         "  orbit-snapshot --speed=12 --duration=10 --output=wide.png\n"
         "                      other values\n"
         "  orbit-snapshot --output=slide.png --scale=3 --light\n"
         "                      a picture for a projector, three times the size\n"
         "  orbit-snapshot --track=track.csv\n"
         "                      the plotted points as data\n"
         "  orbit-snapshot --animation=run.gif --frames=100\n"
         "                      the run as an animation of 100 frames\n"
         "  orbit-snapshot --report --step=0.01\n"
         "                      how much energy a coarser step loses\n"
         "  orbit-snapshot --output=- | display\n"
         "                      the picture shown by another program\n"
         "\n"
         "Exit status:\n"
         "  0                   done\n"
         "  1                   a file could not be written\n"
         "  2                   a usage error\n"
         "\n"
         "On a signal such as SIGINT or SIGTERM the temporary files are removed and the\n"
         "program ends by that signal (status 130 or 143 in the shell).\n";
}

namespace {

// NumberOption, FileOption and FlagOption each map an option name to the field it sets, or return
// null when the name is not theirs. ParseArguments and TakesValue sort names by that null.
double* NumberOption(Options& options, std::string_view name) {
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

std::string* FileOption(Options& options, std::string_view name) {
  if (name == "--output")
    return &options.output;
  if (name == "--track")
    return &options.track;
  if (name == "--animation")
    return &options.animation;
  return nullptr;
}

bool* FlagOption(Options& options, std::string_view name) {
  if (name == "--report")
    return &options.report;
  if (name == "--light")
    return &options.light;
  if (name == "--quiet")
    return &options.quiet;
  return nullptr;
}

// Read as the dialog reads, but the whole value has to be the number.
bool ReadNumber(const char* text, double& number) {
  // ParseNumber leaves end just past what it read. When nothing is read, end stays at text. With
  // trailing characters such as "12x", end stops on the 'x'. Both cases are refused, even though
  // number has already been overwritten.
  const char* end = text;
  number = ParseNumber(text, &end);
  return end != text && *end == '\0';
}

// Digits only, from `least` to `most`.
bool ReadWhole(std::string_view text, std::int64_t least, std::int64_t most, std::int64_t& number) {
  // A leading '-' parses but falls below least. A '+', a space or trailing characters such as "3x"
  // are refused, and a value beyond the range of int64 sets problem.
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
  return problem == std::errc() && end == text.data() + text.size() && number >= least &&
         number <= most;
}

// Sets the option `name` from `value`; returns false with `error` set.
bool SetValue(Options& options, std::string_view name, const char* value, std::string& error) {
  // An empty number value is refused by ReadNumber, because nothing is read.
  if (double* number = NumberOption(options, name)) {
    if (!ReadNumber(value, *number)) {
      error = "option " + std::string(name) + ": " + Quoted(value) + " is not a number";
      return false;
    }
    return true;
  }
  if (std::string* file = FileOption(options, name)) {
    // An empty file name is refused here because elsewhere an empty path means the output was not
    // asked for.
    if (*value == '\0') {
      error = "option " + std::string(name) + " needs a file name";
      return false;
    }
    *file = value;
    return true;
  }
  std::int64_t whole = 0;
  if (name == "--scale") {
    if (!ReadWhole(value, 1, kLargestScale, whole)) {
      error = "option --scale: " + Quoted(value) + " is not a whole number from 1 to " +
              std::to_string(kLargestScale);
      return false;
    }
    options.scale = static_cast<int>(whole);
    return true;
  }
  // Any name that gets this far is --frames, because TakesValue admits only number options, file
  // options, --scale and --frames.
  if (!ReadWhole(value, 1, kMostFrames, whole)) {
    error = "option --frames: " + Quoted(value) + " is not a whole number from 1 to " +
            std::to_string(kMostFrames);
    return false;
  }
  options.frames = whole;
  return true;
}

// A name that is neither a flag nor one of these is reported by ParseArguments as unknown.
bool TakesValue(Options& options, std::string_view name) {
  return NumberOption(options, name) != nullptr || FileOption(options, name) != nullptr ||
         name == "--scale" || name == "--frames";
}

// What the whole command line asks for, once every option is read.
bool CheckCombination(const Options& options, bool framesGiven, std::string& error) {
  if (options.output.empty() && options.track.empty() && options.animation.empty() &&
      !options.report) {
    error = "nothing to do: give --output, --track, --animation or --report (see --help)";
    return false;
  }
  // options.frames has a default, so its value alone cannot show whether --frames was given;
  // framesGiven records that.
  if (framesGiven && options.animation.empty()) {
    error = "option --frames needs --animation";
    return false;
  }
  // Comparing addresses takes each pair once. "-" is left out because several outputs on standard
  // output are caught by the count below. For example, --output=a.png --track=a.png is refused
  // here.
  const std::string* const files[] = {&options.output, &options.track, &options.animation};
  for (const std::string* file : files) {
    for (const std::string* other : files) {
      if (file < other && !file->empty() && *file != "-" && *file == *other) {
        error = "two outputs name the same file " + Quoted(*file, 4096);
        return false;
      }
    }
  }
  // report is a bool and counts as one: --output=- together with --report makes 2 and is refused.
  const int onStandardOutput = (options.output == "-") + (options.track == "-") +
                               (options.animation == "-") + options.report;
  if (onStandardOutput > 1) {
    error = kOneOnStandardOutput;
    return false;
  }
  return true;
}

}  // namespace

Command ParseArguments(int argc, const char* const* argv, Options& options, std::string& error) {
  bool framesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string_view name = argument;
    const char* value = nullptr;
    // "--name=value" splits at the first '=', so a value may itself contain '='. value points into
    // argv and so stays a terminated C string.
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argv[i] + equals + 1;
    }
    const bool help = name == "--help";
    const bool version = name == "--version";
    // Flags, --help and --version take no value. --help or --version returns at once, so later
    // arguments go unchecked, while an error in an earlier argument has already returned.
    if (bool* flag = FlagOption(options, name); flag != nullptr || help || version) {
      if (value != nullptr) {
        error = "option " + std::string(name) + " takes no value";
        return Command::kUsageError;
      }
      if (help || version) {
        return help ? Command::kHelp : Command::kVersion;
      }
      *flag = true;
      continue;
    }
    if (!TakesValue(options, name)) {
      error = "unknown option " + Quoted(argument) + " (see --help)";
      return Command::kUsageError;
    }
    // Without '=', the next argument is taken as the value whatever it looks like, and the loop
    // skips it.
    if (value == nullptr) {
      if (i + 1 == argc) {
        error = "option " + std::string(name) + " needs a value";
        return Command::kUsageError;
      }
      value = argv[++i];
    }
    if (!SetValue(options, name, value, error)) {
      return Command::kUsageError;
    }
    // A repeated option overwrites the earlier value, so the last one given counts.
    framesGiven = framesGiven || name == "--frames";
  }
  // Combinations are checked only after every argument has been read, so the order of the options
  // does not matter.
  return CheckCombination(options, framesGiven, error) ? Command::kRun : Command::kUsageError;
}

// Each output's identity from IdentifyOutput is compared with those of the outputs before it.
// Outputs identified as standard output are left out of that comparison and counted instead,
// together with --report, against the one that standard output can take.
bool OutputsAreDistinct(const Options& options, std::string& error) {
  using Kind = OutputIdentity::Kind;
  const struct {
    const char* option;
    const std::string& path;
  } files[] = {
      {"--output", options.output}, {"--track", options.track}, {"--animation", options.animation}};
  OutputIdentity identities[std::size(files)];
  // Starts at one when --report is given, because the report also goes to standard output.
  int onStandardOutput = options.report;
  for (std::size_t i = 0; i < std::size(files); ++i) {
    if (files[i].path.empty()) {
      continue;
    }
    identities[i] = IdentifyOutput(files[i].path);
    onStandardOutput += identities[i].kind == Kind::kStandardOutput;
    for (std::size_t j = 0; j < i; ++j) {
      if (identities[i].kind != Kind::kStandardOutput && SameOutput(identities[j], identities[i])) {
        error = std::string(files[j].option) + " and " + files[i].option +
                " name the same file: " + Quoted(files[j].path, 4096) + " and " +
                Quoted(files[i].path, 4096);
        return false;
      }
    }
  }
  if (onStandardOutput > 1) {
    error = kOneOnStandardOutput;
    return false;
  }
  return true;
}

std::string AnimationWarning(const Options& options) {
  if (options.animation.empty()) {
    return {};
  }
  // A point every 0.02 years at the most, and the starting point. A run that
  // goes far from the sun takes larger steps and plots fewer.
  const double points =
      options.values.duration / std::max(options.values.timeStep, kPlotSpacing) + 1;
  // Frames are limited by the points and are at least 1: --frames=100 with 5001 points gives 100
  // frames, and --frames=10000 gives 5001.
  const double frames = std::min(static_cast<double>(options.frames), std::max(points, 1.0));
  // Whole frames of a long run, measured: about 3.7 kB at scale 1, each
  // doubling of the scale 2.5 times as much (57 kB at 8). Frames that store
  // only what changed come out smaller.
  const double frameBytes = 3700 * std::pow(options.scale, 1.32);
  // Scale 2 gives 3700 * 2^1.32, about 9240 bytes a frame. At scale 1, 5001 frames make about 18.5
  // MB, which is under the size limit, yet they are still warned about for their count.
  const double megabytes = frames * frameBytes / 1e6;
  if (frames <= kFramesWithoutWarning && megabytes <= kMegabytesWithoutWarning) {
    return {};
  }
  // From 1000 MB on, the size is shown in GB.
  const bool gigabytes = megabytes >= 1000;
  char text[200];
  std::snprintf(text, sizeof text,
                "the animation will have about %.0f frames, up to about %.0f %s; --frames sets "
                "fewer",
                frames, gigabytes ? megabytes / 1000 : megabytes, gigabytes ? "GB" : "MB");
  return text;
}

}  // namespace snapshot
