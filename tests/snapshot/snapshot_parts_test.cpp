// SPDX-License-Identifier: MIT
// The parts of orbit-snapshot that need no process: frame schedule, message
// quoting, buffer operations, progress text, track rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "snapshot/frame_schedule.h"
#include "snapshot/message_text.h"
#include "snapshot/output_file.h"
#include "snapshot/png_file.h"
#include "snapshot/progress_line.h"
#include "snapshot/slide_picture.h"
#include "snapshot/snapshot_options.h"
#include "tests/support/png_reader.h"
#include "tests/support/scratch_folder.h"

namespace {

using snapshot::AnimationWarning;
using snapshot::FileName;
using snapshot::Quoted;

// Counts past 2^31 and 2^32, where 32-bit counters would wrap.
TEST(FrameSchedule, SpreadsFramesEvenlyOverLongRuns) {
  const struct {
    std::int64_t frames;
    std::int64_t lastPoint;
  } rows[] = {
      {300, 150},
      {300, 2999},
      {300, (std::int64_t{1} << 31) + 7},
      {300, std::int64_t{5} << 32},
      {7, std::int64_t{1} << 62},
      {1, 1000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lastPoint);
    FrameSchedule schedule(row.frames);
    schedule.Plan(0, row.lastPoint);
    std::vector<std::int64_t> taken;
    std::int64_t point = schedule.next();
    while (point <= row.lastPoint) {
      if (schedule.Due(point)) {
        taken.push_back(point);
      }
      // The points between two frames are never due.
      point = std::max(point + 1, schedule.next());
      if (point - 1 > taken.back() && point - 1 <= row.lastPoint) {
        EXPECT_FALSE(schedule.Due(point - 1));
      }
    }
    const std::int64_t expected = std::min(row.frames, row.lastPoint + 1);
    ASSERT_EQ(static_cast<std::int64_t>(taken.size()), expected);
    EXPECT_EQ(taken.back(), row.lastPoint);
    if (expected > 1) {
      EXPECT_EQ(taken.front(), 0);
      const double spacing = static_cast<double>(row.lastPoint) / (expected - 1);
      for (std::size_t i = 1; i < taken.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(taken[i] - taken[i - 1]), spacing, 1.0) << i;
      }
    }
  }
}

// After a new plan the frames left go to the points left.
TEST(FrameSchedule, ReplanSpreadsTheFramesLeft) {
  FrameSchedule schedule(10);
  schedule.Plan(0, 1000);
  for (std::int64_t point = 0; point <= 400; ++point) {
    schedule.Due(point);
  }
  ASSERT_EQ(schedule.taken(), 4);
  schedule.Plan(401, 430);
  std::int64_t taken = 0;
  for (std::int64_t point = 401; point <= 430; ++point) {
    taken += schedule.Due(point);
  }
  EXPECT_EQ(taken, 6);
  EXPECT_EQ(schedule.taken(), schedule.frames());
}

TEST(FrameSchedule, PredictsTheLastPointFromTheBatch) {
  OrbitState s{};
  s.duration = 3;
  s.dt = 0.001;
  s.stepsPerPlot = 20;
  EXPECT_EQ(PredictedLastPoint(s, 1), 150);
  s.duration = 5e7;
  EXPECT_EQ(PredictedLastPoint(s, 1), 2500000000);
  s.duration = 0;
  EXPECT_EQ(PredictedLastPoint(s, 1), 0);
}

TEST(Quoted, CutsLongValuesAndHidesControlCharacters) {
  const struct {
    std::string value;
    const char* quoted;
  } rows[] = {
      {"abc", "'abc'"},
      {"", "''"},
      {std::string(40, 'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'"},
      {std::string(41, 'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…'"},
      {std::string(131000, 'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…'"},
      // Characters, not bytes: a cut never splits one.
      {std::string(39, 'x') + "éé", "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxé…'"},
      {"a\nb\x1b[2J\x7f", "'a?b?[2J?'"},
      // C1 controls, raw (0x9B is CSI on some terminals) or encoded, and a
      // direction override: one '?' per byte.
      {"a\x9b"
       "2Jb",
       "'a?2Jb'"},
      {"a\xc2\x9b"
       "b",
       "'a??b'"},
      {"\xe2\x80\xaegnp.exe",
       "'???"
       "gnp.exe'"},
      // Invalid UTF-8: a lone lead, an overlong '/' in two bytes and in three,
      // a surrogate, past U+10FFFF.
      {"\xc3x\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80",
       "'?x????????????"
       "'"},
      {"орбита Übung_Ω snap😀", "'орбита Übung_Ω snap😀'"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Quoted(row.value), row.quoted);
  }
  EXPECT_EQ(FileName("-"), "standard output");
  const std::string longPath = "/" + std::string(200, 'd') + "/picture.png";
  EXPECT_EQ(FileName(longPath), "'" + longPath + "'");
  EXPECT_EQ(FileName(std::string(131000, 'x')), Quoted(std::string(41, 'x')));
}

// Said before a run whose animation has more than 1000 frames or may pass
// 100 MB; the frames are the points of the run at the most.
TEST(AnimationWarning, ComesBeforeLongOrLargeAnimations) {
  const struct {
    double duration;
    std::int64_t frames;
    int scale;
    bool warned;
  } rows[] = {
      {3, 300, 1, false},       // the default: 151 points
      {3, 1000000, 8, false},   // as many frames as the run has points
      {100, 1000, 8, false},    // 1000 frames
      {100, 1001, 1, true},     //
      {1e6, 1000000, 8, true},  // tens of gigabytes
      {1e6, 1000000, 1, true},  //
  };
  for (const auto& row : rows) {
    snapshot::Options options;
    options.animation = "a.gif";
    options.values.duration = row.duration;
    options.frames = row.frames;
    options.scale = row.scale;
    const std::string warning = AnimationWarning(options);
    EXPECT_EQ(!warning.empty(), row.warned) << row.duration << " " << row.frames << " " << warning;
  }
  snapshot::Options options;
  options.values.duration = 1e6;
  EXPECT_EQ(AnimationWarning(options), "") << "no animation asked for";
  options.animation = "a.gif";
  options.frames = 1000000;
  options.scale = 8;
  EXPECT_EQ(AnimationWarning(options),
            "the animation will have about 1000000 frames, up to about 58 GB; --frames sets fewer");
}

// The projector palette: every colour against white at 3:1 or more, text
// cells black on white; the screen's picture as it is without --light.
TEST(SlideRows, LightPaletteKeepsTextBlackOnWhiteAndDarkensTheRest) {
  RasterCanvas canvas(16, 14);
  canvas.Text(9, 0, " ");  // a blank cell: white paper over columns 9..15
  const Colour drawn[] = {kWhite, kRed, kGreen, kYellow, kGray};
  for (int i = 0; i < 5; ++i) {
    canvas.SelectPen({drawn[i], 1});
    canvas.MoveTo(i + 1, 0);
    canvas.LineTo(i + 1, 2);
  }
  canvas.SelectPen({kBlack, 1});
  canvas.MoveTo(10, 0);
  canvas.LineTo(10, 2);  // ink in the cell
  const std::uint32_t expected[] = {
      0xFFFFFFFFu,                                                      // the black screen
      0xFF000000u, 0xFFFF1E1Eu, 0xFF008000u, 0xFFA08000u, 0xFF808080u,  // what is drawn on it
      0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,                            // screen again
      0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu,                            // paper, ink, paper
  };
  SlideRows light(canvas, true);
  const std::uint32_t* row = light.Row(1);
  for (std::size_t x = 0; x < std::size(expected); ++x) {
    EXPECT_EQ(row[x], expected[x]) << x;
  }
  for (int y = 0; y < canvas.height(); ++y) {
    row = light.Row(y);
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgb rgb = RgbOf(row[x]);
      auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      const double luminance =
          0.2126 * linear(rgb.red) + 0.7152 * linear(rgb.green) + 0.0722 * linear(rgb.blue);
      EXPECT_TRUE(row[x] == 0xFFFFFFFFu || 1.05 / (luminance + 0.05) >= 3) << x << "," << y;
    }
  }
  SlideRows screen(canvas, false);
  EXPECT_EQ(screen.Row(5), canvas.pixels() + 5 * canvas.width());
}

TEST(ScaleRow, RepeatsEachElement) {
  const std::uint8_t row[] = {1, 2, 3};
  std::uint8_t out[7] = {};
  EXPECT_EQ(ScaleRow(row, 3, 2, out), out + 6);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 7),
            (std::vector<std::uint8_t>{1, 1, 2, 2, 3, 3, 0}));
}

// Pieces smaller and larger than the buffer, in any mix, reach the file in
// the order they were written.
TEST(OutputFile, KeepsTheOrderOfSmallAndLargeWrites) {
  const std::vector<std::size_t> rows[] = {
      {1, 70000, 3}, {65535, 1, 65536, 2}, {65536}, {40000, 40000, 40000}, {}};
  ScratchFolder scratch;
  for (const auto& sizes : rows) {
    SCOPED_TRACE(testing::Message() << sizes.size() << " pieces");
    const std::string path = scratch.Path("out");
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    std::string expected;
    for (const std::size_t size : sizes) {
      const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
      file.Write(piece);
      expected += piece;
    }
    ASSERT_TRUE(file.Finish(error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
  }
}

// Pictures of 1 to 300 colours, odd widths and every scale's padding: the
// PNG holds the fewest bits a pixel its colours need (or 8-bit RGB past 256)
// and decodes to the picture, each pixel a block.
TEST(WritePng, DecodesToThePictureInTheFewestBits) {
  const struct {
    int colours, width, height, scale;
    int bits, colourType;  // as the PNG's header says
  } rows[] = {
      {1, 5, 3, 1, 1, 3},    {2, 7, 2, 3, 1, 3},     {3, 9, 4, 2, 2, 3},    {4, 3, 3, 5, 2, 3},
      {5, 11, 3, 1, 4, 3},   {6, 632, 434, 1, 4, 3}, {16, 33, 17, 2, 4, 3}, {17, 33, 17, 1, 8, 3},
      {256, 64, 8, 3, 8, 3}, {257, 40, 9, 1, 8, 2},  {300, 61, 9, 2, 8, 2},
  };
  ScratchFolder scratch;
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.colours << " colours, " << row.width << " x "
                                    << row.height << " at scale " << row.scale);
    RasterCanvas canvas(row.width, row.height);
    for (int i = 0; i < row.width * row.height; ++i) {
      const int index = i * 7 % row.colours;  // every colour, 7 being prime to each count
      canvas.pixels()[i] = PixelOf(static_cast<Colour>(0x010305 * index));
    }
    const std::string path = scratch.Path("picture.png");
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    SlideRows slide(canvas, false);
    ASSERT_TRUE(WritePng(slide, row.scale, file, error)) << error;
    ASSERT_TRUE(file.Finish(error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], row.bits);
    EXPECT_EQ(bytes[25], row.colourType);
    PngImage decoded;
    ASSERT_TRUE(ReadPng(path, decoded, error)) << error;
    ASSERT_EQ(decoded.width, row.width * row.scale);
    ASSERT_EQ(decoded.height, row.height * row.scale);
    int wrong = 0;
    for (int y = 0; y < decoded.height; ++y) {
      for (int x = 0; x < decoded.width; ++x) {
        wrong += decoded.pixels[static_cast<std::size_t>(y) * decoded.width + x] !=
                 canvas.pixels()[(y / row.scale) * row.width + x / row.scale];
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ProgressText, SaysTimeOfTotalPercentRateAndTimeLeft) {
  EXPECT_EQ(ProgressText(1.5, 3, 2.5e8, 12), "1.5 of 3 years   50%  2.5e+08 steps/s  12 s left");
  EXPECT_EQ(ProgressText(250, 1000, 1e9, 150),
            "250 of 1000 years   25%  1e+09 steps/s  2 min 30 s left");
  EXPECT_EQ(ProgressText(1, 1e7, 1e9, 7200), "1 of 1e+07 years    0%  1e+09 steps/s  2.0 h left");
  EXPECT_EQ(ProgressText(0, 3, 0, NAN), "0 of 3 years    0%  0 steps/s  ? left");
}

// A console without the erase sequence gets the old line covered with spaces.
TEST(LineRewrite, ErasesOrCoversWhatTheLineBeforeLeft) {
  struct Row {
    const char* text;
    std::size_t shownLength;
    bool erases;
    const char* rewrite;
  };
  const Row rows[] = {
      {"12 s left", 20, true, "\r\033[K12 s left"},
      {"12 s left", 12, false, "\r12 s left   "},
      {"12 s left", 9, false, "\r12 s left"},
      {"12 s left", 3, false, "\r12 s left"},  // a shorter line needs nothing covered
      {"", 4, false, "\r    "},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LineRewrite(row.text, row.shownLength, row.erases), row.rewrite) << row.text;
  }
}

}  // namespace
