// SPDX-License-Identifier: MIT
// The progress line: on a terminal after a second, never with --quiet or
// when standard error is not a terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/snapshot/snapshot_process.h"

namespace {

using Progress = SnapshotTest;

// Everything the terminal shows until `enough` says so or the program ends.
template <class Enough>
std::string ReadTerminal(int terminal, Enough enough) {
  std::string shown;
  char chunk[512];
  while (!enough(shown)) {
    const ssize_t got = read(terminal, chunk, sizeof chunk);
    if (got <= 0) {
      break;
    }
    shown.append(chunk, static_cast<std::size_t>(got));
  }
  return shown;
}

// Whatever is there now, without waiting.
std::string DrainTerminal(int terminal) {
  std::string shown;
  char chunk[512];
  pollfd ready{terminal, POLLIN, 0};
  while (poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
    const ssize_t got = read(terminal, chunk, sizeof chunk);
    if (got <= 0) {
      break;
    }
    shown.append(chunk, static_cast<std::size_t>(got));
  }
  return shown;
}

std::size_t Updates(const std::string& shown) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = shown.find("\r\033[K", at)) != std::string::npos; ++at) {
    ++count;
  }
  return count;
}

// Three long runs start together; the two that must stay silent start first.
// Once the one on a terminal has shown its line twice, all three have run
// for more than a second.
TEST_F(Progress, ShowsOnATerminalOnly) {
  const std::vector<std::string> longRun = {"--duration", "1e7", "--output", scratch.Path("a.png")};
  const pid_t notTerminal = StartSnapshot(longRun, logs.Path("log"));
  std::vector<std::string> quietRun = longRun;
  quietRun.push_back("--quiet");
  int quietTerminal = -1;
  const pid_t quiet = StartSnapshotOnTerminal(quietRun, quietTerminal);
  int terminal = -1;
  const pid_t shown = StartSnapshotOnTerminal(longRun, terminal);

  const std::string line =
      ReadTerminal(terminal, [](const std::string& text) { return Updates(text) >= 2; });
  EXPECT_GE(Updates(line), 2u);
  EXPECT_TRUE(Contains(line, "of 1e+07 years")) << line;
  EXPECT_TRUE(Contains(line, "%")) << line;
  EXPECT_TRUE(Contains(line, "steps/s")) << line;
  EXPECT_TRUE(Contains(line, " left")) << line;

  EXPECT_EQ(DrainTerminal(quietTerminal), "");
  for (const pid_t pid : {notTerminal, quiet, shown}) {
    kill(pid, SIGINT);
    EXPECT_EQ(WaitSnapshot(pid), -SIGINT);
  }
  EXPECT_EQ(ReadFile(logs.Path("log")), "");
  close(terminal);
  close(quietTerminal);
}

// A short run is over before the line would be worth reading: it never
// flashes. The default run asks the clock twice, well within its first
// second; should a slow machine take longer, the line may rightly show.
TEST_F(Progress, StaysQuietInTheFirstSecond) {
  const auto started = std::chrono::steady_clock::now();
  int terminal = -1;
  const pid_t pid = StartSnapshotOnTerminal({"--output", scratch.Path("a.png")}, terminal);
  const std::string shown = ReadTerminal(terminal, [](const std::string&) { return false; });
  EXPECT_EQ(WaitSnapshot(pid), 0);
  close(terminal);
  if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(900)) {
    EXPECT_EQ(Updates(shown), 0u) << shown;
  }
}

}  // namespace
