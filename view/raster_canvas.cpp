// SPDX-License-Identifier: MIT
#include "view/raster_canvas.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "view/bitmap_font.h"

// In order: pixel words and pen discs; lines; figures (ellipse, rectangle);
// text and pictures.

namespace {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

constexpr std::uint32_t kOpaque = 0xFF000000u;

// The pen's footprint around one pixel of its path, as rows of pixels. Width 2
// has no middle pixel, so it leans up and left of the path.
struct DiscRow {
  int dy, dx0, dx1;
};

struct Disc {
  int width;
  int rowCount;
  DiscRow rows[3];
  int reachLow, reachHigh;  // the same on both axes
};

constexpr Disc kDiscs[3] = {
    {1, 1, {{0, 0, 0}}, 0, 0},
    {2, 2, {{-1, -1, 0}, {0, -1, 0}}, -1, 0},
    {3, 3, {{-1, 0, 0}, {0, -1, 1}, {1, 0, 0}}, -1, 1},
};

// Widths outside 1..3 are not drawn by the view; they draw as the nearest one.
const Disc& DiscOf(const Pen& pen) {
  return kDiscs[std::clamp(pen.width, 1, 3) - 1];
}

// Floor and ceiling of n / d for d > 0, rounding the way the pixel rules need
// rather than toward zero.
Int128 FloorDiv(Int128 n, Int128 d) {
  Int128 q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

Int128 CeilDiv(Int128 n, Int128 d) {
  return -FloorDiv(-n, d);
}

// The pixels of a line, numbered along its major axis: step i lies at
// major0 + majorSign * i, and on the minor axis at the ideal line's position
// rounded to the nearest pixel, halves going to the smaller coordinate. This
// closed form lets a clipped line start anywhere along its length and still
// put exactly the pixels the whole line would.
struct LinePath {
  std::int64_t major0, minor0;
  std::int64_t majorSign;
  std::int64_t length;  // steps along the major axis, > 0
  std::int64_t minorDelta;
  bool xMajor;

  std::int64_t MinorAt(std::int64_t i) const {
    Int128 n = Int128{2} * minorDelta * i - length;
    return minor0 + static_cast<std::int64_t>(CeilDiv(n, Int128{2} * length));
  }
};

LinePath MakeLinePath(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  std::int64_t dx = x1 - x0;
  std::int64_t dy = y1 - y0;
  if (std::abs(dx) >= std::abs(dy)) {
    return {x0, y0, dx < 0 ? -1 : 1, std::abs(dx), dy, true};
  }
  return {y0, x0, dy < 0 ? -1 : 1, std::abs(dy), dx, false};
}

// First i in [lo, hi] for which a monotone predicate holds, or hi + 1.
template <class Pred>
std::int64_t FirstWhere(std::int64_t lo, std::int64_t hi, Pred pred) {
  std::int64_t end = hi + 1;
  while (lo < end) {
    std::int64_t mid = lo + (end - lo) / 2;
    if (pred(mid)) {
      end = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

struct StepRange {
  std::int64_t first, last;
};

// Narrows steps [first, last] to those whose pixel lies in majorLo..majorHi
// and minorLo..minorHi.
StepRange ClipSteps(const LinePath& path, StepRange steps, std::int64_t majorLo,
                    std::int64_t majorHi, std::int64_t minorLo, std::int64_t minorHi) {
  if (path.majorSign > 0) {
    steps.first = std::max(steps.first, majorLo - path.major0);
    steps.last = std::min(steps.last, majorHi - path.major0);
  } else {
    steps.first = std::max(steps.first, path.major0 - majorHi);
    steps.last = std::min(steps.last, path.major0 - majorLo);
  }
  if (steps.first > steps.last) {
    return steps;
  }
  auto minorAt = [&path](std::int64_t i) { return path.MinorAt(i); };
  // The minor coordinate only ever moves one way along the path.
  std::int64_t first = steps.first;
  std::int64_t last = steps.last;
  if (path.minorDelta >= 0) {
    steps.first = FirstWhere(first, last, [&](std::int64_t i) { return minorAt(i) >= minorLo; });
    steps.last = FirstWhere(first, last, [&](std::int64_t i) { return minorAt(i) > minorHi; }) - 1;
  } else {
    steps.first = FirstWhere(first, last, [&](std::int64_t i) { return minorAt(i) <= minorHi; });
    steps.last = FirstWhere(first, last, [&](std::int64_t i) { return minorAt(i) < minorLo; }) - 1;
  }
  return steps;
}

// Calls plot(x, y) for steps [first, last] of the path, keeping the rounding
// remainder instead of dividing at every step. The minor axis moves by a
// conditional move, not a branch: slopes make that move too irregular to
// predict, and a short dependency chain per step is what sets the pace.
template <bool kXMajor, bool kRising, class Plot>
void WalkSteps(const LinePath& path, StepRange steps, Plot plot) {
  const std::int64_t denominator = 2 * path.length;
  const std::int64_t increment = 2 * path.minorDelta;
  std::int64_t minor = path.minor0;
  std::int64_t remainder = -path.length;  // in (-denominator, 0]
  if (steps.first != 0) {
    const Int128 n = Int128{2} * path.minorDelta * steps.first - path.length;
    const Int128 q = CeilDiv(n, denominator);
    minor += static_cast<std::int64_t>(q);
    remainder = static_cast<std::int64_t>(n - q * denominator);
  }
  std::int64_t major = path.major0 + path.majorSign * steps.first;
  for (std::int64_t i = steps.first; i <= steps.last; ++i) {
    if constexpr (kXMajor) {
      plot(major, minor);
    } else {
      plot(minor, major);
    }
    major += path.majorSign;
    remainder += increment;
    if constexpr (kRising) {
      const std::int64_t moved = remainder - denominator;
      const bool move = remainder > 0;
      remainder = move ? moved : remainder;
      minor += move;
    } else {
      const std::int64_t moved = remainder + denominator;
      const bool move = moved <= 0;
      remainder = move ? moved : remainder;
      minor -= move;
    }
  }
}

template <class Plot>
void WalkPath(const LinePath& path, StepRange steps, Plot plot) {
  const bool rising = path.minorDelta >= 0;
  if (path.xMajor && rising) {
    WalkSteps<true, true>(path, steps, plot);
  } else if (path.xMajor) {
    WalkSteps<true, false>(path, steps, plot);
  } else if (rising) {
    WalkSteps<false, true>(path, steps, plot);
  } else {
    WalkSteps<false, false>(path, steps, plot);
  }
}

// Writes the disc of a pen of the given width around one pixel that lies at
// least the disc's reach inside the surface.
template <int kWidth>
void StampInside(std::uint32_t* centre, std::int64_t stride, std::uint32_t pixel) {
  if constexpr (kWidth == 1) {
    centre[0] = pixel;
  } else if constexpr (kWidth == 2) {
    centre[-stride - 1] = pixel;
    centre[-stride] = pixel;
    centre[-1] = pixel;
    centre[0] = pixel;
  } else {
    centre[-stride] = pixel;
    centre[-1] = pixel;
    centre[0] = pixel;
    centre[1] = pixel;
    centre[stride] = pixel;
  }
}

// The same walk as WalkSteps from the first step, for a line whose every
// disc lies inside the surface: the pixel address itself moves along, so a
// step costs no more than its stores and one conditional move.
template <int kWidth, bool kRising>
void WalkInside(const LinePath& path, std::int64_t last, std::uint32_t* base, std::int64_t stride,
                std::uint32_t pixel) {
  const std::int64_t denominator = 2 * path.length;
  const std::int64_t increment = 2 * path.minorDelta;
  const std::int64_t majorStride = path.xMajor ? path.majorSign : path.majorSign * stride;
  const std::int64_t minorStride = path.xMajor ? stride : 1;
  std::uint32_t* at = path.xMajor ? base + path.minor0 * stride + path.major0
                                  : base + path.major0 * stride + path.minor0;
  std::int64_t remainder = -path.length;
  for (std::int64_t i = 0;; ++i) {
    StampInside<kWidth>(at, stride, pixel);
    if (i == last) {
      return;
    }
    at += majorStride;
    remainder += increment;
    if constexpr (kRising) {
      const std::int64_t moved = remainder - denominator;
      const bool move = remainder > 0;
      remainder = move ? moved : remainder;
      at += move ? minorStride : 0;
    } else {
      const std::int64_t moved = remainder + denominator;
      const bool move = moved <= 0;
      remainder = move ? moved : remainder;
      at -= move ? minorStride : 0;
    }
  }
}

template <int kWidth>
void WalkInside(const LinePath& path, std::int64_t last, std::uint32_t* base, std::int64_t stride,
                std::uint32_t pixel) {
  if (path.minorDelta >= 0) {
    WalkInside<kWidth, true>(path, last, base, stride, pixel);
  } else {
    WalkInside<kWidth, false>(path, last, base, stride, pixel);
  }
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kOpaque) {}

// The pixel is worked out once per pen, not at every line: the plot selects
// its pens around every piece it draws, mostly the one already in force.
Pen RasterCanvas::SelectPen(Pen pen) {
  if (pen == pen_) {
    return pen;
  }
  penPixel_ = PixelOf(pen.colour);
  return std::exchange(pen_, pen);
}

Brush RasterCanvas::SelectBrush(Brush brush) {
  return std::exchange(brush_, brush);
}

void RasterCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  penX_ = x;
  penY_ = y;
}

Colour RasterCanvas::ColourAt(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  return ColourOf(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void RasterCanvas::FillRow(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel) {
  if (y < 0 || y >= height_) {
    return;
  }
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, width_ - 1);
  if (x0 > x1) {
    return;
  }
  std::uint32_t* row = pixels_.data() + y * width_;
  std::fill(row + x0, row + x1 + 1, pixel);
}

void RasterCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t x0 = penX_;
  const std::int64_t y0 = penY_;
  penX_ = x;
  penY_ = y;
  const std::uint32_t pixel = penPixel_;
  if (pen_.width == 2 && StampShortLine(x0, y0, x, y)) {
    return;
  }
  const Disc& disc = DiscOf(pen_);
  const bool wide = disc.width > 1;
  const LinePath path = MakeLinePath(x0, y0, x, y);
  if (path.length == 0) {
    if (wide) {
      StampPen(y0, x0, x0, pixel);
    }
    return;
  }
  StepRange steps{0, wide ? path.length : path.length - 1};

  // Lines that stay clear of the edges, as nearly all do, write their disc
  // through fixed offsets with no test per pixel.
  auto clearOfEdges = [&](std::int64_t px, std::int64_t py) {
    return px + disc.reachLow >= 0 && px + disc.reachHigh < width_ && py + disc.reachLow >= 0 &&
           py + disc.reachHigh < height_;
  };
  if (clearOfEdges(x0, y0) && clearOfEdges(x, y)) {
    switch (disc.width) {
      case 1:
        WalkInside<1>(path, steps.last, pixels_.data(), width_, pixel);
        break;
      case 2:
        WalkInside<2>(path, steps.last, pixels_.data(), width_, pixel);
        break;
      default:
        WalkInside<3>(path, steps.last, pixels_.data(), width_, pixel);
        break;
    }
    return;
  }

  // Only steps whose disc can touch the surface are walked.
  const std::int64_t majorSize = path.xMajor ? width_ : height_;
  const std::int64_t minorSize = path.xMajor ? height_ : width_;
  steps = ClipSteps(path, steps, -disc.reachHigh, majorSize - 1 - disc.reachLow, -disc.reachHigh,
                    minorSize - 1 - disc.reachLow);
  if (steps.first > steps.last) {
    return;
  }
  WalkPath(path, steps, [&](std::int64_t px, std::int64_t py) { StampPen(py, px, px, pixel); });
}

// The run's track is drawn in pieces of a pixel or two with a pen of width
// 2: such a piece well inside the surface is its two or three discs, stamped
// at once. Returns false for any other line.
bool RasterCanvas::StampShortLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                  std::int64_t y1) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  if (dx < -2 || dx > 2 || dy < -2 || dy > 2 || std::min(x0, x1) < 1 ||
      std::max(x0, x1) >= width_ || std::min(y0, y1) < 1 || std::max(y0, y1) >= height_) {
    return false;
  }
  std::uint32_t* const pixels = pixels_.data();
  const std::int64_t stride = width_;
  StampInside<2>(pixels + y0 * stride + x0, stride, penPixel_);
  StampInside<2>(pixels + y1 * stride + x1, stride, penPixel_);
  // A piece two steps long has a middle pixel: half way along the longer
  // axis, and across it the nearest to the ideal line, the smaller on a tie.
  const auto across = [](std::int64_t delta) { return (delta + 2) / 2 - 1; };
  if (dx == 2 || dx == -2) {
    StampInside<2>(pixels + (y0 + across(dy)) * stride + x0 + dx / 2, stride, penPixel_);
  } else if (dy == 2 || dy == -2) {
    StampInside<2>(pixels + (y0 + dy / 2) * stride + x0 + across(dx), stride, penPixel_);
  }
  return true;
}

void RasterCanvas::StampPen(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel) {
  const Disc& disc = DiscOf(pen_);
  for (int r = 0; r < disc.rowCount; ++r) {
    FillRow(y + disc.rows[r].dy, x0 + disc.rows[r].dx0, x1 + disc.rows[r].dx1, pixel);
  }
}

namespace {

struct Box {
  std::int64_t left, top, right, bottom;
};

Box Normalised(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

// Pixels left..right of one row; empty when left > right.
struct Span {
  std::int64_t left, right;
};

constexpr Span kNoSpan{1, 0};

struct RectangleFigure {
  static constexpr int kKind = 1;
  Box box;
  Span SpanAt(std::int64_t y) const {
    if (y < box.top || y >= box.bottom) {
      return kNoSpan;
    }
    return {box.left, box.right - 1};
  }
};

// The ellipse takes the pixels whose centres lie inside the ellipse with
// semi-axes a quarter pixel short of the box's half-width and half-height.
// Measured from the box's centre in half pixels (X, Y), a pixel is inside when
//   4 X^2 Q^2 + 4 Y^2 P^2 <= P^2 Q^2,  P = 2 width - 1, Q = 2 height - 1.
// Against the ellipse that touches the box's edges this trims the single
// pixels that would square off small circles. The one or two middle rows and
// columns always run the full width and height of the box, so the figure
// reaches every edge however flat it is.
struct EllipseFigure {
  static constexpr int kKind = 2;
  Box box;
  Span SpanAt(std::int64_t y) const;
};

Span EllipseFigure::SpanAt(std::int64_t y) const {
  if (y < box.top || y >= box.bottom) {
    return kNoSpan;
  }
  const std::int64_t w = box.right - box.left;
  const std::int64_t h = box.bottom - box.top;
  const std::int64_t yHalf = std::abs(2 * y + 1 - (box.top + box.bottom));
  std::int64_t k = w - 1;  // the largest |X| in the row
  if (yHalf > 1) {
    const std::int64_t p = 2 * w - 1;
    const std::int64_t q = 2 * h - 1;
    // Boxes up to 2^29 pixels are settled exactly, from an estimate in double
    // that is within a pixel: long double is emulated in software on some
    // targets (WebAssembly), where it would cost more than all the rest of a
    // run's scene. Beyond that the estimate in long double decides alone; its
    // 64-bit mantissa puts a pixel wrong only where the curve passes within
    // about a billionth of a pixel of a pixel's centre.
    if (p < (std::int64_t{1} << 30) && q < (std::int64_t{1} << 30)) {
      const double rest = static_cast<double>(q - 2 * yHalf) * static_cast<double>(q + 2 * yHalf);
      const double estimate =
          static_cast<double>(p) * std::sqrt(rest) / (2.0 * static_cast<double>(q));
      k = std::min(static_cast<std::int64_t>(estimate), w - 1);
      const UInt128 limit = UInt128(p) * UInt128(p) * UInt128((q - 2 * yHalf) * (q + 2 * yHalf));
      auto inside = [&](std::int64_t x) {
        return UInt128(4) * UInt128(x * q) * UInt128(x * q) <= limit;
      };
      while (k >= 0 && !inside(k)) {
        --k;
      }
      while (k < w - 1 && inside(k + 1)) {
        ++k;
      }
    } else {
      const long double rest = static_cast<long double>(q - 2 * yHalf) * (q + 2 * yHalf);
      const long double estimate = static_cast<long double>(p) * std::sqrt(rest) / (2.0L * q);
      k = std::min(static_cast<std::int64_t>(estimate), w - 1);
    }
    if ((k - (w - 1)) % 2 != 0) {
      --k;
    }
    k = std::max(k, (w - 1) % 2);
  }
  const std::int64_t middle = box.left + box.right - 1;
  return {(middle - k) / 2, (middle + k) / 2};
}

// Hands emit(y, x0, x1, isPen) the runs of the figure's rows that can show
// in rows first..last: first every row's inside, then the pen's disc on
// every row's outline, so that the outline covers the fill.
template <class Figure, class Emit>
void RasteriseFigure(const Figure& figure, const Disc& disc, std::int64_t first, std::int64_t last,
                     Emit emit) {
  const Box& box = figure.box;
  // A pixel of the figure is on its outline when one of its four neighbours
  // is outside: so a row's inside is what it shares with both rows around it.
  struct RowParts {
    Span whole, inner;
  };
  auto forRows = [&](std::int64_t from, std::int64_t to, auto visit) {
    from = std::max(from, box.top);
    to = std::min(to, box.bottom - 1);
    if (from > to) {
      return;
    }
    Span above = figure.SpanAt(from - 1);
    Span row = figure.SpanAt(from);
    for (std::int64_t y = from; y <= to; ++y) {
      const Span below = figure.SpanAt(y + 1);
      const Span inner{std::max({row.left + 1, above.left, below.left}),
                       std::min({row.right - 1, above.right, below.right})};
      visit(y, RowParts{row, inner});
      above = row;
      row = below;
    }
  };
  forRows(first, last, [&](std::int64_t y, const RowParts& parts) {
    if (parts.inner.left <= parts.inner.right) {
      emit(y, parts.inner.left, parts.inner.right, false);
    }
  });
  auto stamp = [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
    if (x0 > x1) {
      return;
    }
    for (int r = 0; r < disc.rowCount; ++r) {
      emit(y + disc.rows[r].dy, x0 + disc.rows[r].dx0, x1 + disc.rows[r].dx1, true);
    }
  };
  forRows(first - disc.reachHigh, last - disc.reachLow, [&](std::int64_t y, const RowParts& parts) {
    if (parts.inner.left > parts.inner.right) {
      stamp(y, parts.whole.left, parts.whole.right);
      return;
    }
    stamp(y, parts.whole.left, parts.inner.left - 1);
    stamp(y, parts.inner.right + 1, parts.whole.right);
  });
}

// Figures up to this size that lie inside the surface are drawn from the runs
// remembered for their shape.
constexpr std::int64_t kRememberedShapeSize = 64;

}  // namespace

template <class Figure>
void RasterCanvas::DrawFigure(const Figure& figure) {
  const Box& box = figure.box;
  const std::int64_t w = box.right - box.left;
  const std::int64_t h = box.bottom - box.top;
  if (w == 0 || h == 0) {
    return;
  }
  const Disc& disc = DiscOf(pen_);
  const std::uint32_t penPixel = penPixel_;
  const std::uint32_t brushPixel = PixelOf(brush_.colour);
  const bool inside = box.left + disc.reachLow >= 0 && box.right - 1 + disc.reachHigh < width_ &&
                      box.top + disc.reachLow >= 0 && box.bottom - 1 + disc.reachHigh < height_;
  if (!inside || w > kRememberedShapeSize || h > kRememberedShapeSize) {
    RasteriseFigure(figure, disc, 0, height_ - 1,
                    [&](std::int64_t y, std::int64_t x0, std::int64_t x1, bool isPen) {
                      FillRow(y, x0, x1, isPen ? penPixel : brushPixel);
                    });
    return;
  }
  // The plot draws the same few small shapes at every point: work each out
  // once, as the runs of one colour it leaves, each pixel written once.
  const ShapeKey key{Figure::kKind, w, h, disc.width};
  if (!(key == shapeKey_)) {
    RememberShape(figure);
    shapeKey_ = key;
  }
  std::uint32_t* origin = pixels_.data() + box.top * width_ + box.left;
  for (const ShapeRun& run : shapeRuns_) {
    std::fill_n(origin + run.offset, run.length, run.isPen ? penPixel : brushPixel);
  }
}

template <class Figure>
void RasterCanvas::RememberShape(const Figure& figure) {
  const Disc& disc = DiscOf(pen_);
  // A grid around the box wide enough for the disc: 0 untouched, 1 brush, 2 pen.
  constexpr int kMargin = 1;
  constexpr int kSide = kRememberedShapeSize + 2 * kMargin;
  std::uint8_t grid[kSide][kSide] = {};
  const Box& box = figure.box;
  RasteriseFigure(figure, disc, box.top, box.bottom - 1,
                  [&](std::int64_t y, std::int64_t x0, std::int64_t x1, bool isPen) {
                    for (std::int64_t x = x0; x <= x1; ++x) {
                      grid[y - box.top + kMargin][x - box.left + kMargin] = isPen ? 2 : 1;
                    }
                  });
  shapeRuns_.clear();
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide;) {
      const std::uint8_t kind = grid[r][c];
      int end = c + 1;
      while (end < kSide && grid[r][end] == kind) {
        ++end;
      }
      if (kind != 0) {
        shapeRuns_.push_back(
            {std::int64_t{r - kMargin} * width_ + (c - kMargin), end - c, kind == 2});
      }
      c = end;
    }
  }
}

void RasterCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) {
  DrawFigure(EllipseFigure{Normalised(left, top, right, bottom)});
}

void RasterCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom) {
  DrawFigure(RectangleFigure{Normalised(left, top, right, bottom)});
}

namespace {

// The seven pixels of every possible glyph row, black ink on white paper.
using GlyphRowPixels = std::array<std::uint32_t, kGlyphWidth>;

constexpr std::array<GlyphRowPixels, 1 << kGlyphWidth> kGlyphRowPixels = [] {
  std::array<GlyphRowPixels, 1 << kGlyphWidth> table{};
  for (std::size_t bits = 0; bits < table.size(); ++bits) {
    for (int c = 0; c < kGlyphWidth; ++c) {
      table[bits][c] = (bits >> (kGlyphWidth - 1 - c) & 1) != 0 ? PixelOf(kBlack) : PixelOf(kWhite);
    }
  }
  return table;
}();

}  // namespace

void RasterCanvas::Text(std::int32_t x, std::int32_t y, std::string_view cells) {
  const TextBox box{x, y, x + static_cast<std::int64_t>(cells.size()) * kGlyphWidth,
                    std::int64_t{y} + kGlyphHeight};
  // The plot writes the same few fields in turn at every frame: the box after
  // the one found last is the first to try.
  const std::size_t count = textBoxes_.size();
  std::size_t i = 0;
  while (i < count && !(textBoxes_[(lastTextBox_ + 1 + i) % count] == box)) {
    ++i;
  }
  if (i < count) {
    lastTextBox_ = (lastTextBox_ + 1 + i) % count;
  } else if (!cells.empty()) {
    lastTextBox_ = count;
    textBoxes_.push_back(box);
  }
  const std::int64_t stride = width_;  // kept apart from the pixel writes, which could alias it
  const std::int64_t rowFirst = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t rowLast =
      std::min<std::int64_t>(kGlyphHeight - 1, height_ - 1 - std::int64_t{y});
  if (rowFirst > rowLast) {
    return;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::int64_t cellX = x + static_cast<std::int64_t>(i) * kGlyphWidth;
    if (cellX >= width_) {
      break;
    }
    if (cellX + kGlyphWidth <= 0) {
      continue;
    }
    const int columnFirst = static_cast<int>(std::max<std::int64_t>(0, -cellX));
    const int columnLast =
        static_cast<int>(std::min<std::int64_t>(kGlyphWidth - 1, width_ - 1 - cellX));
    // A surface of no width has no column a cell could reach.
    if (columnFirst > columnLast) {
      continue;
    }
    const std::uint8_t* glyph = GlyphRows(static_cast<unsigned char>(cells[i]));
    std::uint32_t* out = pixels_.data() + (y + rowFirst) * stride + cellX;
    if (columnFirst == 0 && columnLast == kGlyphWidth - 1) {
      for (std::int64_t r = rowFirst; r <= rowLast; ++r, out += stride) {
        std::memcpy(out, kGlyphRowPixels[glyph[r]].data(), sizeof(GlyphRowPixels));
      }
      continue;
    }
    for (std::int64_t r = rowFirst; r <= rowLast; ++r, out += stride) {
      const GlyphRowPixels& pixels = kGlyphRowPixels[glyph[r]];
      std::copy(pixels.begin() + columnFirst, pixels.begin() + columnLast + 1, out + columnFirst);
    }
  }
}

void RasterCanvas::EraseToBlack() {
  textBoxes_.clear();
  lastTextBox_ = 0;
  std::fill(pixels_.begin(), pixels_.end(), kOpaque);
}

void RasterCanvas::Blit(int x, int y, int width, int height, const std::uint32_t* source,
                        int sourceStride) {
  assert(width <= 0 || height <= 0 || (source != nullptr && sourceStride >= width));
  const std::int64_t columnFirst = std::max<std::int64_t>(0, -std::int64_t{x});
  const std::int64_t columnEnd = std::min<std::int64_t>(width, std::int64_t{width_} - x);
  const std::int64_t rowFirst = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t rowEnd = std::min<std::int64_t>(height, std::int64_t{height_} - y);
  if (columnFirst >= columnEnd || rowFirst >= rowEnd) {
    return;
  }
  for (std::int64_t r = rowFirst; r < rowEnd; ++r) {
    const std::uint32_t* from = source + r * sourceStride + columnFirst;
    std::uint32_t* to = pixels_.data() + (y + r) * width_ + x + columnFirst;
    std::memcpy(to, from, static_cast<std::size_t>(columnEnd - columnFirst) * sizeof *to);
  }
}
