// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "snapshot/gif_animation_lzw.h"
#include "snapshot/output_file.h"
#include "view/raster_canvas.h"

struct GifFileType;

// The run as an animated GIF that loops, in one global palette of the canvas
// colours; --scale and --light apply as to the PNG. The first frame is the
// whole picture; each after it covers only the box of the pixels that
// changed, with the unchanged ones transparent, and is left in place for the
// next. A frame is held back until the next one comes, so that the last can
// be given the longer delay.
class GifAnimation {
 public:
  GifAnimation(OutputFile& file, int width, int height, int scale, bool light);
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // Takes the canvas as the next frame and encodes the one before it.
  void Take(const RasterCanvas& canvas);
  // Takes the canvas in place of the frame held back.
  void Replace(const RasterCanvas& canvas);
  // Encodes the frame held back as the last one and ends the file. Says in
  // `error` what went wrong in the encoder; write errors are the file's.
  bool Finish(std::string& error);
  // False once the file or the encoder has failed.
  bool ok() const { return gifError_ == 0 && file_.ok(); }

 private:
  void Capture(const RasterCanvas& canvas);
  void Encode(int delay);
  void PutBox(int left, int top, int right, int bottom, bool transparent);
  void Check(int result);

  OutputFile& file_;
  GifFileType* gif_ = nullptr;
  int width_, height_, scale_;
  bool light_ = false;
  // The frame held back, and what the frames encoded so far show, as the
  // slide's pixels.
  std::vector<std::uint32_t> held_, shown_;
  std::vector<std::uint8_t> box_, row_;
  GifLzw lzw_;
  bool holding_ = false;
  int gifError_ = 0;
  bool foreignColour_ = false;
};
