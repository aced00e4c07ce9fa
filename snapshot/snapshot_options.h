// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "model/orbit_params.h"

namespace snapshot {

inline constexpr int kDefaultFrames = 300;
inline constexpr int kLargestScale = 8;
inline constexpr std::int64_t kMostFrames = 1000000;

struct Options {
  OrbitParams values;
  // Empty when not asked for; "-" is standard output.
  std::string output;
  std::string track;
  std::string animation;
  bool report = false;
  int scale = 1;
  bool light = false;
  std::int64_t frames = kDefaultFrames;
  bool quiet = false;
};

enum class Command { kRun, kHelp, kVersion, kUsageError };

// Reads the command line into `options`; on a usage error says why in
// `error`, in one line.
Command ParseArguments(int argc, const char* const* argv, Options& options, std::string& error);

// --help, with the defaults the program starts with.
std::string HelpText();

// Two outputs that are one file, whatever their names, or more than one
// output on standard output, are a usage error said in `error`.
bool OutputsAreDistinct(const Options& options, std::string& error);

// What to tell before a long or large animation is written, or nothing.
std::string AnimationWarning(const Options& options);

}  // namespace snapshot
