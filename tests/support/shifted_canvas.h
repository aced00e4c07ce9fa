// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "view/canvas.h"
#include "view/raster_canvas.h"

// Passes every drawing on to another canvas, moved by (dx, dy): the same
// drawing on a larger surface, so that what a smaller one clips can be
// compared with what lies there on the larger one. The pen starts at the
// moved origin, as a fresh canvas's does at its own.
class ShiftedCanvas final : public Canvas {
 public:
  ShiftedCanvas(Canvas& target, std::int32_t dx, std::int32_t dy)
      : target_(target), dx_(dx), dy_(dy) {
    target_.MoveTo(dx_, dy_);
  }

  Pen SelectPen(Pen pen) override { return target_.SelectPen(pen); }
  Brush SelectBrush(Brush brush) override { return target_.SelectBrush(brush); }
  void MoveTo(std::int32_t x, std::int32_t y) override { target_.MoveTo(x + dx_, y + dy_); }
  void LineTo(std::int32_t x, std::int32_t y) override { target_.LineTo(x + dx_, y + dy_); }
  void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) override {
    target_.Ellipse(left + dx_, top + dy_, right + dx_, bottom + dy_);
  }
  void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) override {
    target_.Rectangle(left + dx_, top + dy_, right + dx_, bottom + dy_);
  }
  void Text(std::int32_t x, std::int32_t y, std::string_view cells) override {
    target_.Text(x + dx_, y + dy_, cells);
  }
  void EraseToBlack() override { target_.EraseToBlack(); }

 private:
  Canvas& target_;
  std::int32_t dx_;
  std::int32_t dy_;
};

// Whether every pixel of `part` equals the pixel (dx, dy) further on in
// `whole`, which has to hold all of them.
inline bool SameAsShifted(const RasterCanvas& part, const RasterCanvas& whole, int dx, int dy) {
  for (int y = 0; y < part.height(); ++y) {
    for (int x = 0; x < part.width(); ++x) {
      if (part.pixels()[std::int64_t{y} * part.width() + x] !=
          whole.pixels()[std::int64_t{y + dy} * whole.width() + x + dx]) {
        return false;
      }
    }
  }
  return true;
}
