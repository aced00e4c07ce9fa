// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "png_reader.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test process works in a folder of its own, so that tests can run side
// by side (ctest -j); the folder goes when the process ends.
class ScratchFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/orbit-snapshot-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    path = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(path); }
  std::string path;
};

ScratchFolder* const scratch =
    static_cast<ScratchFolder*>(::testing::AddGlobalTestEnvironment(new ScratchFolder));

std::string TempPath(const std::string& name) {
  return scratch->path + "/" + name;
}

Outcome RunSnapshot(const std::string& arguments) {
  const std::string out = TempPath("stdout");
  const std::string err = TempPath("stderr");
  const std::string command =
      std::string(ORBIT_SNAPSHOT) + " " + arguments + " >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Snapshot, ReportsTheDefaultRun) {
  const Outcome run = RunSnapshot("--report");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* field :
       {"\"distance\": 3,", "\"speed\": 10,", "\"step\": 0.001,", "\"steps_per_plot\": 20,",
        "\"batches\": 150,", "\"markers\": 10,", "\"plotted_points\": 151,",
        "\"stepsPerPlot\": 20}", "\"dt\": \"0x1.0624dd2f1a9fcp-10\""}) {
    EXPECT_TRUE(Contains(run.out, field)) << field << "\n" << run.out;
  }
}

// The count is what was drawn: an interval of 0 or less puts a marker on
// every point after the first, though the next marker time never moves on.
TEST(Snapshot, CountsTheMarkersItDraws) {
  const struct {
    const char* interval;
    const char* markers;
  } rows[] = {
      {"0", "\"markers\": 149,"},
      {"-0.3", "\"markers\": 149,"},
      {"1e-9", "\"markers\": 149,"},
      {"0.3", "\"markers\": 10,"},
  };
  for (const auto& row : rows) {
    const Outcome run = RunSnapshot(std::string("--report --markers ") + row.interval);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, row.markers)) << row.interval << "\n" << run.out;
  }
}

TEST(Snapshot, ReadsNumbersAsTheDialogDoes) {
  const Outcome run = RunSnapshot("--report --step 1.e-003 --duration=3d0 --markers .3");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\"batches\": 150,"));
}

TEST(Snapshot, RefusesWhatItCannotUse) {
  const struct {
    const char* arguments;
    const char* message;
  } rows[] = {
      {"", "nothing to do"},
      {"--report --frobnicate", "unknown option '--frobnicate'"},
      {"--report --distance", "--distance needs a value"},
      {"--report --speed abc", "'abc' is not a number"},
      {"--report --speed 12abc", "'12abc' is not a number"},
      {"--report --speed 1e", "'1e' is not a number"},
      {"--report --step 0", "--step cannot complete a run"},
      {"--report --step -0.001", "--step cannot complete a run"},
      {"--report --step 1e-12", "--step cannot complete a run"},
      {"--report --duration 1e999", "--duration must be a finite number"},
      {"--report=yes", "--report takes no value"},
  };
  for (const auto& row : rows) {
    const Outcome run = RunSnapshot(row.arguments);
    EXPECT_EQ(run.exitCode, 2) << row.arguments;
    EXPECT_TRUE(Contains(run.err, row.message)) << row.arguments << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_TRUE(run.out.empty()) << row.arguments;
  }
}

// The command line was right; writing failed.
TEST(Snapshot, AnUnwritableOutputIsARunTimeFailure) {
  const Outcome run = RunSnapshot("--output /nonexistent-dir/picture.png");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "cannot write /nonexistent-dir/picture.png")) << run.err;
  EXPECT_TRUE(run.out.empty());
}

// The picture of the default run, pixel for pixel. After an intended change
// of the drawing, regenerate it with
//   build/release/snapshot/orbit-snapshot --output tests/snapshot/golden/default_run.png
TEST(Snapshot, DefaultRunMatchesTheGoldenPicture) {
  const std::string path = TempPath("default.png");
  const Outcome run = RunSnapshot("--output " + path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage actual, golden;
  std::string error;
  ASSERT_TRUE(ReadPng(path, actual, error)) << error;
  ASSERT_TRUE(ReadPng(ORBIT_GOLDEN_DIR "/default_run.png", golden, error)) << error;
  ASSERT_EQ(actual.width, 632);
  ASSERT_EQ(actual.height, 434);
  ASSERT_EQ(golden.width, actual.width);
  ASSERT_EQ(golden.height, actual.height);
  int differing = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    differing += actual.pixels[i] != golden.pixels[i];
  }
  EXPECT_EQ(differing, 0);
  std::remove(path.c_str());
}

}  // namespace
