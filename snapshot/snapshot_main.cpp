// SPDX-License-Identifier: MIT
// orbit-snapshot: one confirmed Start of a freshly started program, without
// the start-up picture, written as a PNG of the client area, a track, an
// animation and/or a JSON report. For figures, lessons, scripts and tests.

#include <cstdio>
#include <string>
#include <vector>

#include "model/run_rule.h"
#include "snapshot/output_file.h"
#include "snapshot/snapshot_command.h"
#include "snapshot/snapshot_options.h"
#include "snapshot/system_file.h"

namespace {

// These match the exit statuses in the help text: 1 when a file could not be written, 2 for a
// usage error, and 0 when done.
constexpr int kFileError = 1;
constexpr int kUsageError = 2;

void Say(const std::string& message) {
  std::fprintf(stderr, "orbit-snapshot: %s\n", message.c_str());
}

int Fail(int exitCode, const std::string& message) {
  Say(message);
  return exitCode;
}

// A refused time step gets an explanation of its lower bound, with SmallestRunStep printed to two
// significant digits; any other refusal is about the duration.
std::string RefusalMessage(const RunRefusal& refusal) {
  if (refusal.timeStep) {
    char smallest[16];
    std::snprintf(smallest, sizeof smallest, "%.2g", SmallestRunStep());
    return std::string(
               "--step cannot complete a run: it must be a positive number of years, "
               "not below about ") +
           smallest + ", so that a plotted point takes at most 2147483647 steps";
  }
  return "--duration must be a finite number of years";
}

// Text for standard output, checked like any file.
int PrintText(const std::string& text) {
  // The name "-" opens standard output, so help, version and report text go through the same
  // Finish check as files, and a failed write there ends with status 1.
  OutputFile out;
  std::string error;
  if (!out.Open("-", error)) {
    return Fail(kFileError, error);
  }
  out.Write(text);
  return out.Finish(error) ? 0 : Fail(kFileError, error);
}

}  // namespace

int main(int argc, char** argv) {
  snapshot::MakeStandardDescriptorsValid();
  // The arguments are kept as strings, and ParseArguments gets pointers into them; the pointers
  // stay valid because the strings are const and outlive the parse.
  const std::vector<std::string> arguments = snapshot::ProgramArguments(argc, argv);
  std::vector<const char*> words;
  for (const std::string& argument : arguments) {
    words.push_back(argument.c_str());
  }

  snapshot::Options options;
  std::string error;
  switch (snapshot::ParseArguments(static_cast<int>(words.size()), words.data(), options, error)) {
    case snapshot::Command::kHelp:
      return PrintText(snapshot::HelpText());
    case snapshot::Command::kVersion:
      return PrintText(std::string("orbit-snapshot ") + ORBIT_VERSION + "\n");
    case snapshot::Command::kUsageError:
      return Fail(kUsageError, error);
    case snapshot::Command::kRun:
      break;
  }
  // Parsing compares names only as text. This check compares what the paths refer to, such as two
  // names for one file, before any time is spent on the run.
  if (!snapshot::OutputsAreDistinct(options, error)) {
    return Fail(kUsageError, error);
  }
  // Values the run would refuse end as a usage error before any output file is opened.
  if (const RunRefusal refusal = RefusalOf(options.values)) {
    return Fail(kUsageError, RefusalMessage(refusal));
  }
  // A warning is printed, and the run goes on.
  if (const std::string warning = snapshot::AnimationWarning(options); !warning.empty()) {
    Say(warning);
  }

  // Set up only now, just before RunSnapshot opens its files under temporary names.
  snapshot::RemoveTemporaryFilesOnInterrupt();
  std::string report;
  if (!RunSnapshot(options, report, error)) {
    return Fail(kFileError, error);
  }
  if (options.report) {
    // The report goes to standard output only once every file has finished.
    return PrintText(report);
  }
  return 0;
}
