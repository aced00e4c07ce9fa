// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "model/calculation_run.h"
#include "resources/resource_ids.h"
#include "shell/main_window.h"
#include "shell/startup_picture.h"
#include "tests/support/fake_platform.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/thread_clock.h"
#include "view/number_text/number_text.h"
#include "view/plot_step.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"
#include "view/scene.h"

namespace {

// The whole program on a canvas of the given kind, the menu driven by hand
// and the dialogs answered from the script.
template <typename CanvasKind>
struct World {
  CanvasKind canvas;
  FakePlatform platform{canvas};
  Program program{platform, canvas};
  World() { platform.Attach(program); }
};

DialogAnswer Params(std::vector<std::pair<std::uint16_t, std::string>> typed = {}) {
  return {"MyDialog", std::move(typed), IDC_PARAMS_GO};
}
DialogAnswer Go() {
  return {"MyDialog3", {}, IDC_READY_GO};
}
DialogAnswer Wait() {
  return {"MyDialog3", {}, IDC_READY_WAIT};
}

std::vector<std::string> ParamsTexts(const ItemTexts& texts) {
  return {texts.at(IDC_DISTANCE), texts.at(IDC_SPEED), texts.at(IDC_DURATION),
          texts.at(IDC_TIMESTEP), texts.at(IDC_MARKER_INTERVAL)};
}

int NonBlackPixels(const RasterCanvas& canvas, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      count += canvas.ColourAt(x, y) != kBlack ? 1 : 0;
    }
  }
  return count;
}

TEST(StartCommand, AcceptedDefaultsGoThroughBothDialogsAndRunToTheEnd) {
  World<RasterCanvas> world;
  world.platform.script = {Params(), Go()};
  world.platform.Choose(CMD_START);

  EXPECT_EQ(world.platform.log,
            (std::vector<std::string>{"erase", "open MyDialog", "press 200", "command 1005",
                                      "open MyDialog3", "press 1021", "command 1010"}));
  ASSERT_EQ(world.platform.shown.size(), 2u);
  EXPECT_EQ(ParamsTexts(world.platform.shown[0]),
            (std::vector<std::string>{"3.", "10.", "3.", "1.e-003", "0.3"}));
  EXPECT_EQ(world.platform.shown[1].at(IDC_ITERATIONS), "3000.");
  // 150 batches of 20 steps, each with its frame.
  EXPECT_EQ(world.platform.frames, 150);
  EXPECT_GE(world.program.orbit.t, 3.0);
  EXPECT_EQ(world.program.flags.RunConfirmed, 0);
  EXPECT_EQ(world.program.flags.SplashShown, 0);
  EXPECT_EQ(world.canvas.ColourAt(320, 320), kWhite) << "acceleration panel";
  EXPECT_EQ(world.canvas.ColourAt(300, 105), kWhite) << "reference circle";
}

TEST(StartCommand, OnlyTheFirstStartErasesAndItTakesTheStartupPictureAway) {
  World<RasterCanvas> world;
  DrawStartupPicture(world.canvas);
  // The title band of the picture, above anything a starting point draws.
  const auto titleBand = [&] { return NonBlackPixels(world.canvas, 180, 80, 412, 140); };
  ASSERT_GT(titleBand(), 100);

  world.platform.script = {Params(), Wait()};
  world.platform.Choose(CMD_START);
  EXPECT_EQ(titleBand(), 0);

  // Something drawn before the second Start outlives it.
  world.canvas.SelectPen(Pen{kRed, 1});
  world.canvas.MoveTo(10, 400);
  world.canvas.LineTo(40, 400);
  world.platform.script = {Params(), Wait()};
  world.platform.Choose(CMD_START);
  EXPECT_EQ(world.canvas.ColourAt(20, 400), kRed);

  int erases = 0;
  for (const std::string& entry : world.platform.log) {
    erases += entry == "erase" ? 1 : 0;
  }
  EXPECT_EQ(erases, 1);
}

TEST(StartCommand, DeclinedConfirmationDrawsOnlyTheStartingPoint) {
  World<RecordingCanvas> world;
  world.platform.script = {Params(), Wait()};
  world.platform.Choose(CMD_START);

  EXPECT_EQ(world.platform.log.back(), "press 1020");
  EXPECT_EQ(world.platform.frames, 0);
  EXPECT_EQ(world.program.orbit.t, 0.0);
  EXPECT_EQ(world.program.flags.RunConfirmed, 0);
  const auto& calls = world.canvas.calls;
  auto drew = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  };
  EXPECT_TRUE(drew("line 195 210")) << "the hidden first segment to the starting point";
  EXPECT_TRUE(drew("line 550 398")) << "the starting velocity vector";
  EXPECT_FALSE(drew("rectangle 320 320 470 430")) << "no scene without a run";
}

// The second run starts its track afresh: its first segment is the hidden
// black one to the starting point, not a red line from where the first ended.
TEST(StartCommand, EveryStartBeginsANewTrack) {
  World<RecordingCanvas> world;
  world.platform.script = {Params({{IDC_DURATION, "0.5"}}), Go()};
  world.platform.Choose(CMD_START);
  world.canvas.calls.clear();
  world.platform.script = {Params(), Go()};
  world.platform.Choose(CMD_START);

  ASSERT_GE(world.canvas.calls.size(), 2u);
  EXPECT_EQ(world.canvas.calls[0], "pen 000000 1");
  EXPECT_EQ(world.canvas.calls[1], "line 195 210");
}

// A value typed into one field: what the orbit and the remembered values get,
// and how the next Start shows it.
struct TypedValue {
  std::uint16_t field;
  const char* typed;
  double used;
  const char* shownNextTime;
};

class TypedValues : public ::testing::TestWithParam<TypedValue> {};

double Remembered(const OrbitParams& p, std::uint16_t field) {
  switch (field) {
    case IDC_DISTANCE:
      return p.distance;
    case IDC_SPEED:
      return p.speed;
    case IDC_DURATION:
      return p.duration;
    case IDC_TIMESTEP:
      return p.timeStep;
    default:
      return p.markerInterval;
  }
}

TEST_P(TypedValues, AreUsedInFullAndShownWithThreeDigits) {
  const TypedValue row = GetParam();
  World<RecordingCanvas> world;
  world.platform.script = {Params({{row.field, row.typed}}), Wait(), Params(), Wait()};
  world.platform.Choose(CMD_START);
  EXPECT_EQ(Remembered(world.program.params, row.field), row.used);
  world.platform.Choose(CMD_START);

  ASSERT_EQ(world.platform.shown.size(), 4u);
  EXPECT_EQ(world.platform.shown[2].at(row.field), row.shownNextTime);
  // Confirming the shown text again uses what it shows.
  const OrbitParams& p = world.program.params;
  const OrbitState& s = world.program.orbit;
  EXPECT_EQ(Remembered(p, row.field), ParseNumber(row.shownNextTime));
  EXPECT_EQ(s.x, p.distance);
  EXPECT_EQ(s.vy, p.speed * kAuYearPerKms);
  EXPECT_EQ(s.duration, p.duration);
  EXPECT_EQ(s.dt, p.timeStep);
  EXPECT_EQ(s.markerInterval, p.markerInterval);
}

INSTANTIATE_TEST_SUITE_P(
    ParameterDialog, TypedValues,
    ::testing::Values(TypedValue{IDC_DISTANCE, "1.2345", 1.2345, "1.23"},
                      TypedValue{IDC_DISTANCE, "1.5e2", 150.0, "150"},
                      TypedValue{IDC_DISTANCE, "abc", 0.0, "0."},
                      TypedValue{IDC_DISTANCE, "12abc", 12.0, "12."},
                      // Longer than nine characters: read whole, not cut to "1.23456e-".
                      TypedValue{IDC_DISTANCE, "1.23456e-5", 1.23456e-5, "1.23e-005"},
                      TypedValue{IDC_SPEED, "   17.2", 17.2, "17.2"},
                      TypedValue{IDC_DURATION, "0.000000000000125", 1.25e-13, "1.25e-013"},
                      TypedValue{IDC_TIMESTEP, "0.015", 0.015, "1.5e-002"},
                      TypedValue{IDC_MARKER_INTERVAL, "-0.5", -0.5, "-0.5"},
                      // The midpoint between 1 and the next double, with a
                      // 62nd significant digit that rounds it up.
                      TypedValue{IDC_DISTANCE,
                                 "1.0000000000000001110223024625156540423631668090820312500000001",
                                 0x1.0000000000001p+0, "1."}));

struct CountCase {
  const char* duration;
  const char* timeStep;
  const char* shown;
};

TEST(ConfirmationDialog, ShowsTheStepCountWithSixDigits) {
  const CountCase rows[] = {
      {"3", "0.001", "3000."},
      {"100", "0.001", "100000"},
      {"1000", "0.001", "1.e+006"},
      {"1", "0.003", "333.333"},
      {"0", "0.001", "0."},
      // The longest text the count can have.
      {"-12345.6", "1e-9", "-1.23456e+013"},
  };
  for (const CountCase& row : rows) {
    World<RecordingCanvas> world;
    world.platform.script = {Params({{IDC_DURATION, row.duration}, {IDC_TIMESTEP, row.timeStep}}),
                             Wait()};
    world.platform.Choose(CMD_START);
    ASSERT_EQ(world.platform.shown.size(), 2u) << row.duration;
    EXPECT_EQ(world.platform.shown[1].at(IDC_ITERATIONS), row.shown) << row.duration;
  }
}

// Commands other than Start: what the window asks of the platform.
struct CommandCase {
  std::uint16_t command;
  std::vector<DialogAnswer> script;
  std::vector<std::string> log;
};

TEST(MainWindow, HandlesItsCommandsAndIgnoresOthers) {
  const CommandCase rows[] = {
      {CMD_ERASE, {}, {"erase"}},
      {CMD_ABOUT, {{"MyDialog2", {}, IDC_ABOUT_OK}}, {"open MyDialog2", "press 100"}},
      {CMD_QUIT, {}, {"destroy", "quit 0"}},
      // The about box has one way out; any other press leaves it open.
      {CMD_ABOUT,
       {{"MyDialog2", {}, 2}, {"MyDialog2", {}, IDC_ABOUT_OK}},
       {"open MyDialog2", "press 2", "press 100"}},
      {1006, {}, {}},
      {1009, {}, {}},
      {0, {}, {}},
  };
  for (const CommandCase& row : rows) {
    World<RecordingCanvas> world;
    world.platform.script.assign(row.script.begin(), row.script.end());
    MainWndProc(world.program, WM_COMMAND, row.command);
    EXPECT_EQ(world.platform.log, row.log) << row.command;
    EXPECT_TRUE(world.platform.script.empty()) << row.command;
  }
}

TEST(MainWindow, EraseBlackensTheWholePicture) {
  World<RasterCanvas> world;
  world.platform.script = {Params(), Go()};
  world.platform.Choose(CMD_START);
  ASSERT_GT(NonBlackPixels(world.canvas, 0, 0, kClientWidth, kClientHeight), 1000);
  world.platform.Choose(CMD_ERASE);
  EXPECT_EQ(NonBlackPixels(world.canvas, 0, 0, kClientWidth, kClientHeight), 0);
}

TEST(MainWindow, ClosingDuringARunStopsItAtTheNextFrameAndEndsTheProgram) {
  World<RecordingCanvas> world;
  world.platform.closeAfterFrames = 3;
  world.platform.script = {Params({{IDC_DURATION, "10"}}), Go()};
  world.platform.Choose(CMD_START);
  EXPECT_EQ(world.platform.frames, 3);
  EXPECT_LT(world.program.orbit.t, 1.0);
  EXPECT_EQ(world.program.flags.RunConfirmed, 0);
  const std::vector<std::string> ending(world.platform.log.end() - 2, world.platform.log.end());
  EXPECT_EQ(ending, (std::vector<std::string>{"destroy", "quit 0"}));
  EXPECT_FALSE(world.platform.destroyedInCommand) << "a close waits for the command";
}

// A close is seen at the run's next frame and ends the program within 100 ms,
// even when every step is about nine times slower on subnormal numbers (a
// starting speed of 1e-310 km/s). At worst a close comes just after a frame:
// the longest gap between frames, then the way from a frame to the end.
// Timed on the thread's CPU clock, which a busy machine does not stretch.
TEST(MainWindow, ClosingDuringALongRunEndsTheProgramWithinATenthOfASecond) {
  for (const char* speed : {"10", "1e-310"}) {
    World<RecordingCanvas> world;
    world.platform.cpuClock = true;
    world.platform.closeAt = ThreadCpuNanoseconds() + 300'000'000;
    world.platform.script = {
        Params({{IDC_SPEED, speed}, {IDC_DURATION, "1e6"}, {IDC_TIMESTEP, "1e-9"}}), Go()};
    world.platform.Choose(CMD_START);
    const std::vector<std::string> ending(world.platform.log.end() - 2, world.platform.log.end());
    EXPECT_EQ(ending, (std::vector<std::string>{"destroy", "quit 0"})) << speed;
    EXPECT_LT(world.program.orbit.t, 1.0) << speed;

    const std::vector<std::int64_t>& times = world.platform.frameTimes;
    ASSERT_GE(times.size(), 2u) << speed;
    std::int64_t longestGap = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
      longestGap = std::max(longestGap, times[i] - times[i - 1]);
    }
    const std::int64_t toTheEnd = world.platform.destroyedAt - times.back();
    EXPECT_LT(longestGap + toTheEnd, 100'000'000) << speed;
  }
}

// Escape stops a run, after the last point of a batch or inside one batch of
// many steps, and the program goes on: the picture stays, and the next Start
// runs to its end.
TEST(MainWindow, EscapeStopsARunAndKeepsItsPicture) {
  struct Row {
    const char* timeStep;
    std::int64_t clockStep;  // nanoseconds per clock reading, 0: still
    int escapeAfterFrames;
    double tAtStop;
  };
  const Row rows[] = {
      // A frame at every point of a run at one year a second.
      {"0.001", 0, 40, 40 * 0.02},
      // 20 million steps per point: Escape is heard inside the first batch.
      {"1e-9", 5'000'000, 2, 0.0},
  };
  for (const Row& row : rows) {
    World<RasterCanvas> world;
    world.platform.clockStep = row.clockStep;
    world.platform.escapeAfterFrames = row.escapeAfterFrames;
    world.platform.script = {Params({{IDC_DURATION, "10"}, {IDC_TIMESTEP, row.timeStep}}), Go()};
    world.platform.Choose(CMD_START);
    EXPECT_EQ(world.platform.frames, row.escapeAfterFrames) << row.timeStep;
    EXPECT_NEAR(world.program.orbit.t, row.tAtStop, 1e-9) << row.timeStep;
    EXPECT_EQ(world.platform.log.back(), "command 1010") << "no destroy, no quit";
    EXPECT_EQ(world.canvas.ColourAt(320, 320), kWhite) << "acceleration panel";
    EXPECT_EQ(world.canvas.ColourAt(300, 105), kWhite) << "reference circle";

    world.platform.escapeAfterFrames = -1;
    world.platform.script = {Params({{IDC_DURATION, "0.1"}, {IDC_TIMESTEP, "0.001"}}), Go()};
    world.platform.Choose(CMD_START);
    EXPECT_TRUE(world.platform.script.empty());
    EXPECT_GE(world.program.orbit.t, 0.1) << row.timeStep;
    EXPECT_EQ(world.platform.log.back(), "command 1010");
  }
}

// The controls of a run reach it through the shell as every platform hands
// them on: Space pauses with the title saying so, End finishes at once, and
// a close while paused ends the program. The menu is closed to a second
// command meanwhile.
TEST(MainWindow, RunControlsPauseFinishAndCloseThroughTheShell) {
  const std::string kTitle = "Orbit Simulator";
  const std::string kPaused = "Orbit Simulator (paused)";
  struct Row {
    const char* what;
    std::deque<std::pair<int, RunControl>> controls;
    bool closeWhenPaused;
    int frames;
    std::vector<std::string> titles;
    bool ended;
  } rows[] = {
      {"pause and resume",
       {{10, RunControl::PauseOrResume}, {10, RunControl::PauseOrResume}},
       false,
       150,
       {kTitle, kPaused, kTitle, kTitle},
       false},
      {"finish", {{10, RunControl::Finish}}, false, 10, {kTitle, kTitle}, false},
      {"close while paused",
       {{10, RunControl::PauseOrResume}},
       true,
       10,
       {kTitle, kPaused, kTitle},
       true},
  };
  for (const Row& row : rows) {
    World<RasterCanvas> world;
    world.platform.controls = row.controls;
    world.platform.closeWhenPaused = row.closeWhenPaused;
    world.platform.script = {Params(), Go()};
    world.platform.Choose(CMD_START);
    EXPECT_EQ(world.platform.frames, row.frames) << row.what;
    EXPECT_EQ(world.platform.titles, row.titles) << row.what;
    EXPECT_EQ(world.platform.log.back(), row.ended ? "quit 0" : "command 1010") << row.what;
    EXPECT_EQ(world.program.orbit.t >= 3, !row.ended) << row.what;
    EXPECT_FALSE(world.platform.destroyedInCommand)
        << row.what << ": a close waits for the command";
  }
}

// A menu command chosen during a run is dropped, not run inside it nor
// afterwards.
TEST(MainWindow, TheMenuTakesOneCommandAtATime) {
  World<RasterCanvas> world;
  world.platform.menuAtFirstFrame = CMD_ABOUT;
  world.platform.script = {Params(), Go()};
  world.platform.Choose(CMD_START);
  EXPECT_EQ(world.platform.log.back(), "command 1010");
  EXPECT_EQ(std::count(world.platform.log.begin(), world.platform.log.end(), "open MyDialog2"), 0);
  EXPECT_GE(world.program.orbit.t, 3);
}

// Every point of the run drawn in full, as the reference a window's picture
// is held to.
struct FullDrawing : RunObserver {
  FullDrawing(Canvas& canvas, PlotMemory& plot) : canvas(canvas), plot(plot) {}
  void Scene(const OrbitState& s) override {
    DrawScene(canvas, s);
    DrawLabels(canvas);
  }
  bool PlotPoint(OrbitState& s) override {
    PlotStep(canvas, plot, s);
    return ++points != stopAfter;
  }
  // Never asked to stop: a clock that stands still.
  std::int64_t Nanoseconds() override { return 0; }
  Canvas& canvas;
  PlotMemory& plot;
  std::int64_t points = 0;
  std::int64_t stopAfter = -1;
};

// The picture of a Start and the first `points` points of its run, each drawn
// in full.
std::vector<std::uint32_t> DrawnInFull(const OrbitParams& values, std::int64_t points) {
  RasterCanvas canvas;
  PlotMemory plot{};
  OrbitState s{};
  BeginCalculation(canvas, plot, s, values);
  FullDrawing full(canvas, plot);
  full.stopAfter = points;
  RunCalculation(s, full);
  return {canvas.pixels(), canvas.pixels() + kClientWidth * kClientHeight};
}

// Every frame of a paced run shows exactly what the run has drawn so far.
TEST(MainWindow, EveryFrameShowsThePointsSoFarDrawnInFull) {
  World<RasterCanvas> world;
  std::vector<std::pair<std::int64_t, std::vector<std::uint32_t>>> frames;
  world.platform.atFrame = [&] {
    if (world.platform.frames % 37 == 1) {
      // A frame comes after a point is plotted and before its batch's time
      // is added: at the default step, t is 0.02 for every point before.
      const std::int64_t points = std::llround(world.program.orbit.t / 0.02) + 1;
      const std::uint32_t* pixels = world.canvas.pixels();
      frames.emplace_back(
          points, std::vector<std::uint32_t>(pixels, pixels + kClientWidth * kClientHeight));
    }
  };
  world.platform.script = {Params(), Go()};
  world.platform.Choose(CMD_START);
  ASSERT_EQ(frames.size(), 5u);
  for (const auto& [points, pixels] : frames) {
    EXPECT_TRUE(pixels == DrawnInFull(world.program.params, points)) << points << " points";
  }
}

// The window shows frames of a run at its pace, or only some when it draws
// at once, yet finishes with the picture of every point drawn in full: on
// the defaults, and on an orbit with a marker at every point that runs
// through the acceleration field.
TEST(MainWindow, ARunEndsWithThePictureOfEveryPointDrawnInFull) {
  const std::vector<std::pair<std::uint16_t, std::string>> typed[] = {
      {},
      {{IDC_DISTANCE, "3.85"},
       {IDC_SPEED, "15.2"},
       {IDC_DURATION, "8"},
       {IDC_MARKER_INTERVAL, "0.02"}},
  };
  for (const double pace : {0.0, 1.0, 7.0})
    for (const auto& values : typed) {
      World<RasterCanvas> world;
      world.program.pace = pace;
      world.platform.clockStep = 100'000;
      world.platform.script = {Params(values), Go()};
      world.platform.Choose(CMD_START);
      EXPECT_GT(world.platform.frames, 0);
      // At once, a frame comes only every 64 points or 16 ms; at a pace, at
      // most one a point (the last batch may overshoot the duration).
      const double points = world.program.params.duration / 0.02 + 1;
      EXPECT_LE(world.platform.frames, pace == 0 ? points / 64 + 1 : points);

      RasterCanvas reference;
      PlotMemory plot{};
      OrbitState s{};
      BeginCalculation(reference, plot, s, world.program.params);
      FullDrawing full(reference, plot);
      RunCalculation(s, full);
      EXPECT_EQ(std::memcmp(reference.pixels(), world.canvas.pixels(),
                            sizeof(std::uint32_t) * kClientWidth * kClientHeight),
                0)
          << world.program.params.distance;
    }
}

// Values a run cannot finish with are refused, and the dialog stays open with
// the texts as typed until the user mends them.
struct Refusal {
  const char* timeStep;
  const char* duration;
  const char* named;
};

TEST(ParameterDialog, RefusesValuesARunCannotFinishWith) {
  const Refusal rows[] = {
      {"0", "3", "time step"},
      {"-0.001", "3", "time step"},
      {"-1", "3", "time step"},
      {"abc", "3", "time step"},
      {"", "3", "time step"},
      {"1e-12", "3", "time step"},
      {"1e999", "3", "time step"},
      {"0.001", "1e999", "Duration"},
      {"0.001", "-1e999", "Duration"},
      // 0.02 / 2^31: a batch of 2^31 steps does not fit in 32 bits.
      {"9.3132257461547854e-12", "3", "time step"},
  };
  for (const Refusal& row : rows) {
    World<RecordingCanvas> world;
    world.platform.script = {
        Params({{IDC_DISTANCE, "5"}, {IDC_TIMESTEP, row.timeStep}, {IDC_DURATION, row.duration}}),
        Params({{IDC_TIMESTEP, "0.002"}, {IDC_DURATION, "2"}}), Wait()};
    world.platform.Choose(CMD_START);

    ASSERT_EQ(world.platform.messages.size(), 1u) << row.timeStep;
    EXPECT_NE(world.platform.messages[0].find(row.named), std::string::npos)
        << world.platform.messages[0];
    ASSERT_EQ(world.platform.keptOpen.size(), 1u) << row.timeStep;
    EXPECT_EQ(ParamsTexts(world.platform.keptOpen[0]),
              (std::vector<std::string>{"5", "10.", row.duration, row.timeStep, "0.3"}));
    // The mended values are used, with the text the refusal left in place.
    EXPECT_EQ(world.program.params.distance, 5.0);
    EXPECT_EQ(world.program.orbit.dt, 0.002);
    EXPECT_EQ(world.program.orbit.duration, 2.0);
    EXPECT_EQ(world.platform.shown.back().at(IDC_ITERATIONS), "1000.");
  }
}

TEST(ParameterDialog, AcceptsEveryStepARunCanFinishWith) {
  // The last is the next double above 0.02 / 2^31.
  for (const char* timeStep : {"1e-11", "0.0199", "0.02", "1e300", "9.313225746154787e-12"}) {
    World<RecordingCanvas> world;
    world.platform.script = {Params({{IDC_TIMESTEP, timeStep}}), Wait()};
    world.platform.Choose(CMD_START);
    EXPECT_TRUE(world.platform.messages.empty()) << timeStep;
    EXPECT_EQ(world.program.orbit.dt, ParseNumber(timeStep));
    EXPECT_GE(world.program.orbit.stepsPerPlot, 1) << timeStep;
  }
}

}  // namespace
