// SPDX-License-Identifier: MIT
// GifAnimation for the Windows build, which has no giflib: the animation
// fails at once, so the run stops early and says why. The file it opened is
// discarded as any failed output is.
#include "snapshot/gif_animation.h"

GifAnimation::GifAnimation(OutputFile& file, int width, int height, int scale, bool)
    : file_(file), width_(width), height_(height), scale_(scale), gifError_(1) {}

GifAnimation::~GifAnimation() = default;

void GifAnimation::Take(const RasterCanvas&) {}

void GifAnimation::Replace(const RasterCanvas&) {}

bool GifAnimation::Finish(std::string& error) {
  error = "this build writes no animations (it has no GIF encoder); the Linux build does";
  return false;
}
