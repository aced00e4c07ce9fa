// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "view/canvas.h"

// The canvas's pixel format, for everything that reads its pixels: 0xFFRRGGBB
// words (a colour value is 0x00BBGGRR).
constexpr std::uint32_t PixelOf(Colour colour) {
  return 0xFF000000u | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

constexpr Colour ColourOf(std::uint32_t pixel) {
  return (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
}

// A pixel as the red, green and blue bytes of files and pages.
struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb RgbOf(std::uint32_t pixel) {
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

// The client area of a 640 x 480 window with a menu bar.
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;

// A canvas that draws into a pixel buffer it owns. Pixels are stored as
// 0xFFRRGGBB words, row after row, so a toolkit can show the buffer as it is
// (Qt's QImage::Format_RGB32 wraps it without a copy).
class RasterCanvas final : public Canvas {
 public:
  // Any size draws safely; a side of 0 (or less) leaves nothing to draw on.
  explicit RasterCanvas(int width = kClientWidth, int height = kClientHeight);

  Pen SelectPen(Pen pen) override;
  Brush SelectBrush(Brush brush) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) override;
  void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) override;
  void Text(std::int32_t x, std::int32_t y, std::string_view cells) override;
  void EraseToBlack() override;

  // Copies a picture of 0xFFRRGGBB words to (x, y), clipped to the surface.
  void Blit(int x, int y, int width, int height, const std::uint32_t* source, int sourceStride);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint32_t* pixels() const { return pixels_.data(); }
  std::uint32_t* pixels() { return pixels_.data(); }
  // The pixel at (x, y) as a colour value 0x00BBGGRR.
  Colour ColourAt(int x, int y) const;

  // Where text has been drawn since the canvas was last erased: each row of
  // cells once, unclipped, right and bottom exclusive. A slide keeps these
  // black on white whatever its palette does to the rest.
  struct TextBox {
    std::int64_t left, top, right, bottom;
    friend bool operator==(const TextBox&, const TextBox&) = default;
  };
  const std::vector<TextBox>& textBoxes() const { return textBoxes_; }

 private:
  void FillRow(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel);
  bool StampShortLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  // Stamps the pen's disc on every pixel of row y from x0 to x1.
  void StampPen(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel);
  template <class Figure>
  void DrawFigure(const Figure& figure);
  template <class Figure>
  void RememberShape(const Figure& figure);

  // The runs of the last small figure drawn, as offsets from its box's
  // top-left pixel, and what they were worked out for.
  struct ShapeRun {
    std::int64_t offset;  // rows of a very wide surface pass 2^31 words
    std::int32_t length;
    bool isPen;
  };
  struct ShapeKey {
    int kind;
    std::int64_t width, height;
    int penWidth;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
  };

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  Pen pen_ = kDefaultPen;
  std::uint32_t penPixel_ = PixelOf(kDefaultPen.colour);
  Brush brush_ = kDefaultBrush;
  std::int32_t penX_ = 0;
  std::int32_t penY_ = 0;
  std::vector<TextBox> textBoxes_;
  std::size_t lastTextBox_ = 0;
  ShapeKey shapeKey_{};
  std::vector<ShapeRun> shapeRuns_;
};
