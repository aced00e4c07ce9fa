// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

// Colours are 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kRed = 0x1E1EFF;
inline constexpr Colour kGreen = 0x00FF00;
inline constexpr Colour kYellow = 0x00FFFF;
inline constexpr Colour kGray = 0xC0C0C0;

struct Pen {
  Colour colour;
  int width;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  Colour colour;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// What a fresh canvas draws with until something else is selected.
inline constexpr Pen kDefaultPen{kBlack, 1};
inline constexpr Brush kDefaultBrush{kWhite};

// Pixel conventions of every canvas:
// - Coordinates are pixels of the client area, (0, 0) at the top-left, x to
//   the right, y downward. Any 32-bit coordinate is allowed; what falls
//   outside the surface is clipped away, and what stays is exactly what the
//   whole drawing puts there.
// - The current position starts at (0, 0). MoveTo sets it without drawing;
//   LineTo draws from it to the target and leaves it at the target.
// - A line's path has one pixel per step along its longer axis (x when both
//   are equal); across, it takes the ideal line's position rounded to the
//   nearest pixel, a half going to the smaller coordinate. A pen of width 1
//   draws the path from the start up to, but not including, the target, so a
//   line to the current position draws nothing.
// - A wider pen is round: its disc is stamped on every pixel of the path, both
//   ends included (a line to the current position leaves one disc). Width 2
//   is the 2 x 2 block of the pixel and its neighbours to the left, above and
//   above-left; width 3 is the pixel and its four neighbours, a 3 x 3 block
//   without its corners. Other widths draw as the nearest of 1 and 3.
// - Ellipse and Rectangle take a box whose right and bottom edges are
//   exclusive: the figure covers columns left..right-1 and rows top..bottom-1,
//   and is empty when the box has no width or no height. A box given
//   right-to-left or bottom-to-top is drawn as its normalised box. The
//   figure's pixels with a neighbour outside it (left, right, above or below)
//   are its outline: the brush fills the others, then the pen's disc is
//   stamped on every outline pixel, so a wider pen reaches past the box by
//   its disc. Neither moves the current position.
// - An ellipse holds, row by row, the pixels whose centres lie inside the
//   ellipse inscribed in the box shrunk by a quarter pixel on every side; its
//   middle row or rows and middle column or columns always span the box. It
//   is symmetric about the box's centre (drawn with a pen of width 2, about a
//   point half a pixel up and left of it).
// - Text is a row of opaque character cells 7 pixels wide and 14 high, black
//   on white, with its top-left corner at the given point; every character
//   draws exactly one cell, a character without a glyph a blank one.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // Each returns what it replaced, so a drawing can put it back.
  virtual Pen SelectPen(Pen pen) = 0;
  virtual Brush SelectBrush(Brush brush) = 0;

  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
  virtual void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) = 0;
  virtual void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) = 0;
  virtual void Text(std::int32_t x, std::int32_t y, std::string_view cells) = 0;
  virtual void EraseToBlack() = 0;
};

// A pen in force for one drawing: selected on construction, the previous
// one selected again on destruction.
class SelectedPen {
 public:
  SelectedPen(Canvas& canvas, Pen pen) : canvas_(canvas), previous_(canvas.SelectPen(pen)) {}
  ~SelectedPen() { canvas_.SelectPen(previous_); }
  SelectedPen(const SelectedPen&) = delete;
  SelectedPen& operator=(const SelectedPen&) = delete;

 private:
  Canvas& canvas_;
  Pen previous_;
};

class SelectedBrush {
 public:
  SelectedBrush(Canvas& canvas, Brush brush)
      : canvas_(canvas), previous_(canvas.SelectBrush(brush)) {}
  ~SelectedBrush() { canvas_.SelectBrush(previous_); }
  SelectedBrush(const SelectedBrush&) = delete;
  SelectedBrush& operator=(const SelectedBrush&) = delete;

 private:
  Canvas& canvas_;
  Brush previous_;
};
