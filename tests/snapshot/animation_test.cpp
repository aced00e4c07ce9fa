// SPDX-License-Identifier: MIT
// The animation, decoded with giflib: its frames, their delays, and a last
// frame that is exactly the PNG of the same run.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/snapshot/snapshot_process.h"
#include "tests/support/png_reader.h"

namespace {

using Animation = SnapshotTest;

struct DecodedGif {
  int width = 0;
  int height = 0;
  // Each frame as a viewer shows it, as 0xFFRRGGBB words, its delay in
  // hundredths of a second, and how many pixels its image sets.
  std::vector<std::vector<std::uint32_t>> frames;
  std::vector<int> delays;
  std::vector<std::size_t> set;
};

// Each image is drawn over what the frames before it left, its transparent
// pixels letting that show through.
bool DecodeGif(const std::string& path, DecodedGif& decoded) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->SColorMap == nullptr) {
    return false;
  }
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(gif->SWidth) * gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& box = image.ImageDesc;
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    // The first frame covers the whole picture; every one is left in place,
    // in the global palette.
    if (i == 0) {
      EXPECT_EQ(box.Width, gif->SWidth);
      EXPECT_EQ(box.Height, gif->SHeight);
      EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    }
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    EXPECT_EQ(box.ColorMap, nullptr);
    EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Left + box.Width <= gif->SWidth &&
                box.Top + box.Height <= gif->SHeight);
    std::size_t set = 0;
    for (int y = 0; y < box.Height; ++y) {
      for (int x = 0; x < box.Width; ++x) {
        const int index = image.RasterBits[static_cast<std::size_t>(y) * box.Width + x];
        if (index == control.TransparentColor) {
          continue;
        }
        ++set;
        const GifColorType colour = gif->SColorMap->Colors[index];
        pixels[static_cast<std::size_t>(box.Top + y) * gif->SWidth + box.Left + x] =
            0xFF000000u | colour.Red << 16 | colour.Green << 8 | colour.Blue;
      }
    }
    decoded.frames.push_back(pixels);
    decoded.delays.push_back(control.DelayTime);
    decoded.set.push_back(set);
  }
  DGifCloseFile(gif, &error);
  return true;
}

TEST_F(Animation, LastFrameIsThePicture) {
  const struct {
    std::vector<std::string> options;
    std::size_t frames;
  } rows[] = {
      // 151 plotted points: every one is a frame.
      {{}, 151},
      {{"--frames", "10"}, 10},
      {{"--frames=1"}, 1},
      {{"--frames=2", "--scale=2", "--light"}, 2},
      {{"--frames=20", "--scale=3"}, 20},
      {{"--frames=7", "--light", "--duration=0"}, 1},
      // Past 10 AU the run plots fewer points than first planned.
      {{"--frames=50", "--speed=30", "--duration=40"}, 50},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.options));
    std::vector<std::string> arguments = row.options;
    const std::string gifPath = scratch.Path("run.gif");
    const std::string pngPath = scratch.Path("run.png");
    arguments.insert(arguments.end(), {"--animation", gifPath, "--output", pngPath});
    const Outcome run = Run(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    DecodedGif gif;
    ASSERT_TRUE(DecodeGif(gifPath, gif));
    PngImage png;
    std::string error;
    ASSERT_TRUE(ReadPng(pngPath, png, error)) << error;
    ASSERT_EQ(gif.width, png.width);
    ASSERT_EQ(gif.height, png.height);
    ASSERT_EQ(gif.frames.size(), row.frames);
    EXPECT_TRUE(gif.frames.back() == png.pixels);
    EXPECT_EQ(gif.delays.back(), 300);
    for (std::size_t i = 0; i + 1 < gif.delays.size(); ++i) {
      EXPECT_EQ(gif.delays[i], 4) << i;
    }
  }
}

// A frame within the run is the whole picture at that point, fields and
// vectors included: the frames of 3 of the default run's 151 points fall on
// points 0, 75 and 150, and a run of 1.49 years ends at point 75.
TEST_F(Animation, FrameWithinTheRunIsThePictureOfARunCutThere) {
  const std::string gifPath = scratch.Path("run.gif");
  const std::string pngPath = scratch.Path("cut.png");
  ASSERT_EQ(Run({"--animation", gifPath, "--frames", "3"}).exitCode, 0);
  const Outcome cut = Run({"--duration", "1.49", "--output", pngPath, "--report"});
  ASSERT_EQ(cut.exitCode, 0) << cut.err;
  ASSERT_TRUE(Contains(cut.out, "\"plotted_points\": 76,")) << cut.out;
  DecodedGif gif;
  ASSERT_TRUE(DecodeGif(gifPath, gif));
  ASSERT_EQ(gif.frames.size(), 3u);
  PngImage png;
  std::string error;
  ASSERT_TRUE(ReadPng(pngPath, png, error)) << error;
  EXPECT_TRUE(gif.frames[1] == png.pixels);
}

// Frames are spread over the run: the track grows from frame to frame.
TEST_F(Animation, FramesShowTheRunAsItIsDrawn) {
  const std::string gifPath = scratch.Path("run.gif");
  ASSERT_EQ(Run({"--animation", gifPath, "--frames", "5"}).exitCode, 0);
  DecodedGif gif;
  ASSERT_TRUE(DecodeGif(gifPath, gif));
  ASSERT_EQ(gif.frames.size(), 5u);
  const std::uint32_t red = 0xFFFF1E1Eu;
  std::size_t previous = 0;
  for (const auto& frame : gif.frames) {
    const auto redPixels = static_cast<std::size_t>(std::count(frame.begin(), frame.end(), red));
    EXPECT_GE(redPixels, previous);
    previous = redPixels;
  }
  EXPECT_GT(previous, 100u);
  // After the first, a frame sets only what changed: a stretch of the track,
  // the fields and the gauges.
  for (std::size_t i = 1; i < gif.set.size(); ++i) {
    EXPECT_LT(gif.set[i], gif.set[0] / 20) << i;
  }
}

}  // namespace
