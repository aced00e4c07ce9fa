// SPDX-License-Identifier: MIT
// The options and the report, end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "snapshot/slide_picture.h"
#include "tests/snapshot/snapshot_process.h"
#include "tests/support/png_reader.h"

namespace {

using Snapshot = SnapshotTest;

TEST_F(Snapshot, ReportsTheDefaultRun) {
  // The defaults are a duration of 3 with a step of 0.001 and 20 steps per batch. That gives 3 /
  // 0.001 / 20 = 150 batches and, with the start, 151 points. dt is checked in hex, bit for bit.
  const Outcome run = Run({"--report"});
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
TEST_F(Snapshot, CountsTheMarkersItDraws) {
  // With the default 3-year run, an interval of 0.3 gives 3 / 0.3 = 10 markers. Zero, negative and
  // tiny intervals all give the same larger count.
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
    const Outcome run = Run({"--report", "--markers", row.interval});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, row.markers)) << row.interval << "\n" << run.out;
  }
}

TEST_F(Snapshot, ReadsNumbersAsTheDialogDoes) {
  // Each of these spellings must read as the default value, which is why the batch count stays
  // 150. They are a mantissa with a trailing point and an exponent with leading zeros, 'd' as the
  // exponent letter, and no digit before the point.
  const Outcome run = Run({"--report", "--step", "1.e-003", "--duration=3d0", "--markers", ".3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\"batches\": 150,"));
}

TEST_F(Snapshot, RefusesWhatItCannotUse) {
  // Far longer than any message may be, to prove the value is cut to 40 characters.
  const std::string junk(131000, 'j');
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } rows[] = {
      {{}, "nothing to do"},
      {{"--report", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--report", "--distance"}, "--distance needs a value"},
      {{"--report", "--speed", "abc"}, "'abc' is not a number"},
      {{"--report", "--speed", "12abc"}, "'12abc' is not a number"},
      {{"--report", "--speed", "1e"}, "'1e' is not a number"},
      {{"--report", "--step", "0"}, "--step cannot complete a run"},
      {{"--report", "--step", "-0.001"}, "--step cannot complete a run"},
      {{"--report", "--step", "1e-12"}, "--step cannot complete a run"},
      {{"--report", "--duration", "1e999"}, "--duration must be a finite number"},
      {{"--report=yes"}, "--report takes no value"},
      {{"--light=yes", "--report"}, "--light takes no value"},
      {{"--report", "--scale", "0"}, "--scale: '0' is not a whole number from 1 to 8"},
      {{"--report", "--scale", "9"}, "--scale: '9' is not a whole number from 1 to 8"},
      {{"--report", "--scale=2.0"}, "--scale: '2.0' is not a whole number"},
      {{"--report", "--scale", "-1"}, "--scale: '-1' is not a whole number"},
      {{"--report", "--scale", ""}, "--scale: '' is not a whole number"},
      {{"--animation=a.gif", "--frames", "0"}, "--frames: '0' is not a whole number"},
      {{"--animation=a.gif", "--frames", "-5"}, "--frames: '-5' is not a whole number"},
      {{"--animation=a.gif", "--frames", "1e3"}, "--frames: '1e3' is not a whole number"},
      {{"--animation=a.gif", "--frames", "99999999999999999999"}, "is not a whole number"},
      {{"--report", "--frames", "10"}, "--frames needs --animation"},
      {{"--report", "--output", "-"}, "only one of --report and the files given as '-'"},
      {{"--track=-", "--output", "-"}, "only one of --report and the files given as '-'"},
      {{"--output="}, "--output needs a file name"},
      {{"--output=a.png", "--animation=a.png"}, "two outputs name the same file 'a.png'"},
      {{"--track"}, "--track needs a value"},
      // Junk is quoted in part, never echoed whole.
      {{"--report", "--speed", junk}, "'" + junk.substr(0, 40) + "…' is not a number"},
      {{"--report", junk}, "unknown option '" + junk.substr(0, 40) + "…'"},
      {{"--report", "--speed", "1\x1b[2J"}, "'1?[2J' is not a number"},
  };
  // Every refusal must do the same things. It exits with 2, prints one short line on standard
  // error and nothing on standard output, and creates no file in the scratch folder.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    const Outcome run = Run(row.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Contains(run.err, row.message)) << run.err.substr(0, 200);
    EXPECT_LT(run.err.size(), 200u);
    // The first newline must be the last byte. For an empty error text both sides equal npos, so
    // it is the Contains check above that catches silence.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(scratch.Listing(), "");
  }
}

TEST_F(Snapshot, HelpAndVersionGoToStandardOutput) {
  // The help text has to name every option and show examples.
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--distance", "--speed", "--duration", "--step", "--markers", "--output", "--track",
        "--animation", "--report", "--scale", "--light", "--frames", "--quiet", "Examples:"}) {
    EXPECT_TRUE(Contains(help.out, option)) << option;
  }
  const Outcome version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.starts_with("orbit-snapshot ")) << version.out;
}

// The command line was right; writing failed.
TEST_F(Snapshot, AnUnwritableOutputIsARunTimeFailure) {
  // A missing folder fails only when writing. It exits with 1, which sets it apart from the 2 of a
  // refused command line.
  const Outcome run = Run({"--output", "/nonexistent-dir/picture.png"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "cannot write '/nonexistent-dir/picture.png'")) << run.err;
  EXPECT_TRUE(run.out.empty());
}

// The picture of the default run, pixel for pixel. After an intended change
// of the drawing, regenerate it with
//   build/release/snapshot/orbit-snapshot --output tests/snapshot/golden/default_run.png
TEST_F(Snapshot, DefaultRunMatchesTheGoldenPicture) {
  const std::string path = scratch.Path("default.png");
  const Outcome run = Run({"--output", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage actual, golden;
  std::string error;
  ASSERT_TRUE(ReadPng(path, actual, error)) << error;
  ASSERT_TRUE(ReadPng(ORBIT_GOLDEN_DIR "/default_run.png", golden, error)) << error;
  // The default picture is 632 by 434. Both sizes are checked before the loop, so the same index
  // reaches the same pixel in both images.
  ASSERT_EQ(actual.width, 632);
  ASSERT_EQ(actual.height, 434);
  ASSERT_EQ(golden.width, actual.width);
  ASSERT_EQ(golden.height, actual.height);
  int differing = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    differing += actual.pixels[i] != golden.pixels[i];
  }
  EXPECT_EQ(differing, 0);
}

// The text cells of the picture: the labels, then the three value fields.
bool InTextCell(int x, int y) {
  const struct {
    int left, top, right, bottom;
  } cells[] = {{355, 312, 439, 326}, {530, 312, 586, 326}, {373, 328, 464, 342},
               {553, 328, 588, 342}, {55, 10, 76, 24},     {5, 10, 26, 24},
               {345, 328, 373, 342}, {525, 328, 553, 342}, {25, 10, 46, 24}};
  for (const auto& cell : cells) {
    if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) {
      return true;
    }
  }
  return false;
}

// --scale makes each pixel a block; --light gives every colour its slide
// colour, but in the text cells, which stay black on white. Both against the
// golden picture.
TEST_F(Snapshot, ScaleAndLightChangeOnlyWhatTheySay) {
  PngImage golden;
  std::string error;
  ASSERT_TRUE(ReadPng(ORBIT_GOLDEN_DIR "/default_run.png", golden, error)) << error;
  const struct {
    std::vector<std::string> options;
    int scale;
    bool light;
  } rows[] = {{{"--scale=1"}, 1, false},
              {{"--scale", "3"}, 3, false},
              {{"--light"}, 1, true},
              {{"--scale=8", "--light"}, 8, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scale);
    const std::string path = scratch.Path("slide.png");
    std::vector<std::string> arguments = row.options;
    // --output comes after the row's own options.
    arguments.insert(arguments.end(), {"--output", path});
    const Outcome run = Run(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    PngImage slide;
    ASSERT_TRUE(ReadPng(path, slide, error)) << error;
    ASSERT_EQ(slide.width, 632 * row.scale);
    ASSERT_EQ(slide.height, 434 * row.scale);
    int wrong = 0;
    for (int y = 0; y < slide.height; ++y) {
      for (int x = 0; x < slide.width; ++x) {
        // Each output pixel comes from the golden pixel at x / scale and y / scale. At scale 3,
        // output (7, 5) comes from golden (2, 1).
        std::uint32_t expected = golden.pixels[(y / row.scale) * 632 + x / row.scale];
        if (row.light) {
          // The text-cell test also uses unscaled coordinates, so a whole scaled block is either
          // in a cell or outside all of them.
          expected = LightPixel(expected, InTextCell(x / row.scale, y / row.scale));
        }
        wrong += slide.pixels[static_cast<std::size_t>(y) * slide.width + x] != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Each row: the state a plotted point has and the pixel it went to. The
// first row is the start, the last the final state of the report.
TEST_F(Snapshot, TrackHasOneRowPerPlottedPoint) {
  const std::string path = scratch.Path("track.csv");
  const Outcome run = Run({"--track", path, "--report"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string csv = ReadFile(path);
  std::vector<std::string> lines;
  // Splits on '\n'. A last piece with no newline after it is dropped, so the count checks that
  // every row is ended.
  for (std::size_t start = 0, end; (end = csv.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(csv.substr(start, end - start));
  }
  // One header row plus the 151 plotted points.
  ASSERT_EQ(lines.size(), 152u);
  EXPECT_EQ(lines[0], "t,x,y,vx,vy,ax,ay,px,py");
  // The start is at distance 3 on the x axis, moving straight along y at 10 × 4/19 = 2.105… Its
  // pixel is 300 − 35 × 3 = 195 across and 210 down.
  EXPECT_EQ(lines[1], "0,3,0,0,2.1052631578947367,0,0,195,210");
  // Shortest round trip: the last row reads back as the report's hex state.
  double t, x, y, vx, vy, ax, ay;
  int px, py;
  ASSERT_EQ(std::sscanf(lines.back().c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%d,%d", &t, &x, &y, &vx,
                        &vy, &ax, &ay, &px, &py),
            9);
  char hex[64];
  for (const auto& [name, value] :
       {std::pair{"x", x}, {"y", y}, {"vx", vx}, {"vy", vy}, {"ax", ax}, {"ay", ay}, {"t", t}}) {
    // %a prints the exact bits. A match proves that the CSV's decimal text parses back to the very
    // double the report holds.
    std::snprintf(hex, sizeof hex, "\"%s\": \"%a\"", name, value);
    EXPECT_TRUE(Contains(run.out, hex)) << hex;
  }
  // 35 pixels to one unit about the centre (300, 210), with the x axis mirrored. The cast cuts
  // toward zero, as the program's pixel rows must.
  EXPECT_EQ(px, static_cast<int>(300 - 35 * x));
  EXPECT_EQ(py, static_cast<int>(35 * y + 210));
}

// Finds `"key": ` and skips the key plus its two quotes, colon and space (4 characters). A missing
// key gives -1e300, so every EXPECT_NEAR on it fails. A JSON null gives NaN.
double ReportNumber(const std::string& report, const std::string& key) {
  const std::size_t at = report.find("\"" + key + "\": ");
  if (at == std::string::npos) {
    return -1e300;
  }
  const std::string value = report.substr(at + key.size() + 4);
  return value.starts_with("null") ? NAN : std::strtod(value.c_str(), nullptr);
}

// The starting speed in km/s is turned into AU/year as the program turns it;
// the figures then follow the textbook formulas.
TEST_F(Snapshot, ReportsTheOrbitFigures) {
  // 4π², the Sun's gravity in units of AU and years.
  const long double mu = 39.4784176L;
  const struct {
    const char* name;
    const char* distance;
    const char* speed;
    bool bound;
  } rows[] = {
      {"bound", "3", "10", true},
      {"circular", "1", "29.845220", true},
      {"unbound", "1", "45", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome run = Run({"--report", "--distance", row.distance, "--speed", row.speed});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const long double r = std::strtod(row.distance, nullptr);
    // 4/19 is the program's factor from km/s to AU per year.
    const long double v = std::strtod(row.speed, nullptr) * 0.21052631578947367L;
    const long double energy = v * v / 2 - mu / r;
    // The start velocity is at right angles to the radius (vx = 0 and y = 0), so the angular
    // momentum is just r·v.
    const long double h = r * v;
    // fabs keeps the circular case from a square root of a tiny negative number left by rounding.
    // 29.845220 × 4/19 ≈ 2π = √(mu / 1).
    const long double e = std::sqrt(std::fabs(1 + 2 * energy * h * h / (mu * mu)));
    EXPECT_NEAR(ReportNumber(run.out, "energy_start"), energy, 1e-9 * std::fabs(energy));
    EXPECT_NEAR(ReportNumber(run.out, "eccentricity"), e, 1e-9);
    const double drift = (ReportNumber(run.out, "energy_end") - energy) / std::fabs(energy);
    EXPECT_NEAR(ReportNumber(run.out, "energy_drift_relative"), drift, 1e-9);
    if (row.bound) {
      // Vis-viva. For the bound row v² / mu ≈ 0.112, so a ≈ 1 / (0.667 − 0.112) ≈ 1.80.
      const long double a = 1 / (2 / r - v * v / mu);
      EXPECT_NEAR(ReportNumber(run.out, "semi_major_axis_au"), a, 1e-9 * a);
      EXPECT_NEAR(ReportNumber(run.out, "period_years"), 2 * M_PI * std::sqrt(a * a * a / mu),
                  1e-9);
    } else {
      EXPECT_GE(ReportNumber(run.out, "eccentricity"), 1);
      // An unbound orbit has no axis or period, and the report writes null for both.
      EXPECT_TRUE(std::isnan(ReportNumber(run.out, "semi_major_axis_au"))) << run.out;
      EXPECT_TRUE(std::isnan(ReportNumber(run.out, "period_years"))) << run.out;
    }
  }
}

}  // namespace
