// SPDX-License-Identifier: MIT
#include "snapshot/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "snapshot/slide_picture.h"
#include "view/canvas.h"

namespace {

// Hundredths of a second: a smooth run, then time to look at the result.
constexpr int kFrameDelay = 4;
constexpr int kLastFrameDelay = 300;

// Every colour the scene and the plot draw with; GIF palettes come in powers
// of two, so the rest stays black. The last entry marks the pixels a frame
// leaves as they were.
constexpr std::array<Colour, 6> kDrawnColours = {kBlack, kWhite, kRed, kGreen, kYellow, kGray};
constexpr int kPaletteSize = 8;
// Index 7 comes after the six drawn colours and stays black in the palette; it is written only as
// the transparent index of frames after the first.
constexpr std::uint8_t kUnchanged = kPaletteSize - 1;

std::uint32_t SlidePixel(Colour colour, bool light) {
  return light ? LightPixel(PixelOf(colour), false) : PixelOf(colour);
}

// giflib's output callback: hands the bytes to the OutputFile and, once the file has failed,
// reports 0 bytes written, a short count that makes the giflib call fail.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* file = static_cast<OutputFile*>(gif->UserData);
  file->Write(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
  return file->ok() ? size : 0;
}

// Loop for ever, as a slide show expects.
void PutLoopExtension(GifFileType* gif) {
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block 1, then a little-endian loop count of 0, which means without end.
  static const GifByteType kLoopForever[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, sizeof kApplication, kApplication);
  EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever);
  EGifPutExtensionTrailer(gif);
}

}  // namespace

GifAnimation::GifAnimation(OutputFile& file, int width, int height, int scale, bool light)
    : file_(file), width_(width), height_(height), scale_(scale), light_(light) {
  // On failure gif_ stays null and gifError_ holds giflib's code, so ok() turns false and Encode
  // writes nothing.
  gif_ = EGifOpen(&file_, WriteToFile, &gifError_);
  if (gif_ == nullptr) {
    return;
  }
  GifColorType colours[kPaletteSize] = {};
  // Palette entries follow kDrawnColours' order, so a colour's place in that array is its GIF
  // index; PutBox looks colours up in the same order.
  for (std::size_t i = 0; i < kDrawnColours.size(); ++i) {
    const Rgb rgb = RgbOf(SlidePixel(kDrawnColours[i], light));
    colours[i] = {rgb.red, rgb.green, rgb.blue};
  }
  ColorMapObject* palette = GifMakeMapObject(kPaletteSize, colours);
  EGifSetGifVersion(gif_, true);
  // The logical screen has the scaled size; boxes stay in canvas pixels until PutBox multiplies
  // them by scale_.
  Check(EGifPutScreenDesc(gif_, width * scale, height * scale, kPaletteSize, 0, palette));
  GifFreeMapObject(palette);
  PutLoopExtension(gif_);
}

// GifLzw codes 3-bit pixels, which hold exactly the 8 palette entries.
static_assert(kPaletteSize == 1 << GifLzw::kPixelBits);

GifAnimation::~GifAnimation() {
  if (gif_ != nullptr) {
    EGifCloseFile(gif_, nullptr);
  }
}

// The held frame gets the short delay only now that a newer one exists; the newest stays held
// until Take, Replace or Finish.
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
    // A close error is kept only when none came before, so the first failure is the one reported.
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
  SlideRows slide(canvas, light_);
  // held_ is row-major at canvas size, one slide pixel per canvas pixel; scaling waits until the
  // box is encoded.
  held_.resize(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    std::copy_n(slide.Row(y), width_, held_.data() + static_cast<std::size_t>(y) * width_);
  }
  holding_ = true;
}

void GifAnimation::Encode(int delay) {
  // Cleared before the checks, so after a failure the frame is dropped rather than encoded later.
  holding_ = false;
  if (gif_ == nullptr || gifError_ != 0 || !file_.ok()) {
    return;
  }
  const bool first = shown_.empty();
  // The box starts inverted (left at the width, right at 0) so the first changed row sets it; it
  // stays inverted when no row changed.
  int left = width_, top = height_, right = 0, bottom = 0;
  if (first) {
    shown_.resize(held_.size());
    left = top = 0;
    right = width_;
    bottom = height_;
  } else {
    // Rows compare whole; a changed row widens the box as far as it differs.
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* now = held_.data() + static_cast<std::size_t>(y) * width_;
      const std::uint32_t* before = shown_.data() + static_cast<std::size_t>(y) * width_;
      if (std::equal(now, now + width_, before)) {
        continue;
      }
      top = std::min(top, y);
      bottom = y + 1;
      int x = 0;
      // Scanning stops at the current left edge, which the box already reaches; for example, with
      // left at 10 and a row differing from x = 4, left becomes 4.
      while (x < left && now[x] == before[x]) {
        ++x;
      }
      left = std::min(left, x);
      x = width_;
      while (x > right && now[x - 1] == before[x - 1]) {
        --x;
      }
      right = std::max(right, x);
    }
    // A frame where nothing changed still holds its time: one clear pixel.
    if (left >= right) {
      left = top = 0;
      // The 1 x 1 box is unchanged, so PutBox writes it as kUnchanged and the picture stays as it
      // was.
      right = bottom = 1;
    }
  }
  GraphicsControlBlock control{};
  // Each frame stays in place, so the next one's transparent pixels show it through.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delay;
  // The first frame covers every pixel and so has nothing to keep.
  control.TransparentColor = first ? NO_TRANSPARENT_COLOR : kUnchanged;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  PutBox(left, top, right, bottom, !first);
}

// Writes the box of the held frame, with the pixels the picture shows already
// as kUnchanged when `transparent`, and takes it as shown.
void GifAnimation::PutBox(int left, int top, int right, int bottom, bool transparent) {
  const int width = right - left;
  // Offsets and size scale with scale_; for example, a box from x = 3 to 7 at scale 2 is written
  // at 6 and is 8 pixels wide.
  Check(EGifPutImageDesc(gif_, left * scale_, top * scale_, width * scale_, (bottom - top) * scale_,
                         false, nullptr));
  std::array<std::uint32_t, kDrawnColours.size()> palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = SlidePixel(kDrawnColours[i], light_);
  }
  // Starting from palette[0] and index 0 lets a leading run of that colour skip the lookup.
  std::uint32_t lastPixel = palette[0];
  std::uint8_t lastIndex = 0;
  lzw_.Begin();
  box_.resize(static_cast<std::size_t>(width));
  row_.resize(static_cast<std::size_t>(width) * scale_);
  for (int y = top; y < bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width_ + left;
    const std::uint32_t* now = held_.data() + at;
    std::uint32_t* shown = shown_.data() + at;
    for (int x = 0; x < width; ++x) {
      if (transparent && now[x] == shown[x]) {
        box_[x] = kUnchanged;
        continue;
      }
      if (now[x] != lastPixel) {
        std::size_t index = 0;
        while (index < palette.size() && palette[index] != now[x]) {
          ++index;
        }
        // A colour in no palette entry gets index 6, which the GIF palette shows as black; the
        // flag makes Finish fail.
        foreignColour_ = foreignColour_ || index == palette.size();
        lastPixel = now[x];
        lastIndex = static_cast<std::uint8_t>(index);
      }
      box_[x] = lastIndex;
    }
    // shown_ takes each row only after it has been compared, so it ends up matching what a decoder
    // shows once this frame is drawn.
    std::copy_n(now, width, shown);
    ScaleRow(box_.data(), width, scale_, row_.data());
    // Each scaled row goes in scale_ times, making the box scale_ times taller.
    for (int copy = 0; copy < scale_; ++copy) {
      lzw_.Put(row_.data(), row_.size());
    }
  }
  const std::vector<std::uint8_t>& blocks = lzw_.End();
  Check(EGifPutCode(gif_, GifLzw::kPixelBits, blocks.data()));
  // blocks holds length-prefixed sub-blocks: the first goes to EGifPutCode, and each next one
  // starts one byte past the end of the one before; for example, lengths 255 and 12 start at 0 and
  // 256.
  for (std::size_t at = blocks[0] + 1u; at < blocks.size(); at += blocks[at] + 1u) {
    Check(EGifPutCodeNext(gif_, blocks.data() + at));
  }
  // A null block ends the image's data for giflib.
  Check(EGifPutCodeNext(gif_, nullptr));
}

void GifAnimation::Check(int result) {
  if (result == GIF_ERROR && gifError_ == 0) {
    // Only giflib's first error is kept; a later failure does not overwrite it.
    gifError_ = gif_->Error;
  }
}
