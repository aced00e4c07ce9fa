// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

// orbit-snapshot run as a user runs it, without a shell in between.
struct Outcome {
  int exitCode = -1;  // minus the signal's number when a signal ended it
  std::string out;
  std::string err;
};

// Runs it to the end. Standard output goes to `stdoutPath` (closed when
// empty), standard error to `stderrPath`; both are read back into the
// outcome.
Outcome RunSnapshot(const std::vector<std::string>& arguments, const std::string& stdoutPath,
                    const std::string& stderrPath);

// Starts it with both outputs going to `logPath`; WaitSnapshot ends it.
pid_t StartSnapshot(const std::vector<std::string>& arguments, const std::string& logPath);
int WaitSnapshot(pid_t pid);

// Starts it on a new pseudo-terminal, as if typed in a terminal window;
// `terminal` receives the controlling side, which reads what it prints.
pid_t StartSnapshotOnTerminal(const std::vector<std::string>& arguments, int& terminal);

std::string ReadFile(const std::string& path);

// Each test gets a folder for the files it asks for, and another for the
// tool's standard output and error, so that the first holds only what the
// tool leaves there.
class SnapshotTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& arguments) {
    return RunSnapshot(arguments, logs.Path("stdout"), logs.Path("stderr"));
  }
  Outcome RunWithOutputTo(const std::vector<std::string>& arguments, const std::string& out) {
    return RunSnapshot(arguments, out, logs.Path("stderr"));
  }

  ScratchFolder scratch;
  ScratchFolder logs;
};

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
