// SPDX-License-Identifier: MIT
#include "snapshot/gif_animation.h"

#include <gif_lib.h>

#include <array>
#include <string_view>

#include "snapshot/slide_picture.h"
#include "view/canvas.h"

namespace {

// Hundredths of a second: a smooth run, then time to look at the result.
constexpr int kFrameDelay = 4;
constexpr int kLastFrameDelay = 300;

// Every colour the scene and the plot draw with; GIF palettes come in powers
// of two, so the rest stays black.
constexpr std::array<Colour, 6> kDrawnColours = {kBlack, kWhite, kRed, kGreen, kYellow, kGray};
constexpr int kPaletteSize = 8;

constexpr std::uint32_t PixelOf(Colour colour) {
  return 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* file = static_cast<OutputFile*>(gif->UserData);
  file->Write(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
  return file->ok() ? size : 0;
}

// Loop for ever, as a slide show expects.
void PutLoopExtension(GifFileType* gif) {
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoopForever[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, sizeof kApplication, kApplication);
  EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever);
  EGifPutExtensionTrailer(gif);
}

}  // namespace

GifAnimation::GifAnimation(OutputFile& file, int width, int height, int scale, bool light)
    : file_(file), width_(width), height_(height), scale_(scale) {
  gif_ = EGifOpen(&file_, WriteToFile, &gifError_);
  if (gif_ == nullptr) {
    return;
  }
  GifColorType colours[kPaletteSize] = {};
  for (std::size_t i = 0; i < kDrawnColours.size(); ++i) {
    const std::uint32_t pixel = PixelOf(kDrawnColours[i]);
    const std::uint32_t shown = light ? LightPixel(pixel) : pixel;
    colours[i] = {static_cast<GifByteType>(shown >> 16), static_cast<GifByteType>(shown >> 8),
                  static_cast<GifByteType>(shown)};
  }
  ColorMapObject* palette = GifMakeMapObject(kPaletteSize, colours);
  EGifSetGifVersion(gif_, true);
  Check(EGifPutScreenDesc(gif_, width * scale, height * scale, kPaletteSize, 0, palette));
  GifFreeMapObject(palette);
  PutLoopExtension(gif_);
}

GifAnimation::~GifAnimation() {
  if (gif_ != nullptr) {
    EGifCloseFile(gif_, nullptr);
  }
}

void GifAnimation::Take(const RasterCanvas& canvas) {
  if (holding_) {
    Encode(kFrameDelay);
  }
  Capture(canvas);
}

void GifAnimation::Replace(const RasterCanvas& canvas) {
  Capture(canvas);
}

bool GifAnimation::Finish(std::string& error) {
  if (holding_) {
    Encode(kLastFrameDelay);
  }
  if (gif_ != nullptr) {
    int closeError = 0;
    if (EGifCloseFile(gif_, &closeError) == GIF_ERROR && gifError_ == 0) {
      gifError_ = closeError;
    }
    gif_ = nullptr;
  }
  if (foreignColour_) {
    error = "cannot encode the animation: the picture has a colour outside its palette";
    return false;
  }
  // A failed write shows as a giflib error too; the file says it better.
  if (gifError_ != 0 && file_.ok()) {
    error = std::string("cannot encode the animation: ") + GifErrorString(gifError_);
    return false;
  }
  return true;
}

void GifAnimation::Capture(const RasterCanvas& canvas) {
  const std::uint32_t* pixels = canvas.pixels();
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  held_.resize(count);
  std::uint32_t lastPixel = PixelOf(kDrawnColours[0]);
  std::uint8_t lastIndex = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (pixels[i] != lastPixel) {
      std::size_t index = 0;
      while (index < kDrawnColours.size() && PixelOf(kDrawnColours[index]) != pixels[i]) {
        ++index;
      }
      foreignColour_ = foreignColour_ || index == kDrawnColours.size();
      lastPixel = pixels[i];
      lastIndex = static_cast<std::uint8_t>(index);
    }
    held_[i] = lastIndex;
  }
  holding_ = true;
}

void GifAnimation::Encode(int delay) {
  holding_ = false;
  if (gif_ == nullptr || gifError_ != 0 || !file_.ok()) {
    return;
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  const int width = width_ * scale_;
  const int height = height_ * scale_;
  Check(EGifPutImageDesc(gif_, 0, 0, width, height, false, nullptr));
  // giflib masks the pixels it is given in place, which leaves ours as they are.
  if (scale_ == 1) {
    Check(EGifPutLine(gif_, held_.data(), width * height));
    return;
  }
  std::vector<GifPixelType> frame = ScaleBlocks(held_.data(), width_, height_, scale_);
  Check(EGifPutLine(gif_, frame.data(), width * height));
}

void GifAnimation::Check(int result) {
  if (result == GIF_ERROR && gifError_ == 0) {
    gifError_ = gif_->Error;
  }
}
