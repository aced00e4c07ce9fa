// SPDX-License-Identifier: MIT
#include "view/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/calculation_run.h"
#include "tests/support/shifted_canvas.h"
#include "view/plot_step.h"
#include "view/run_drawing.h"
#include "view/scene.h"

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using Points = std::set<std::pair<int, int>>;
using Art = std::vector<std::string>;

char Letter(Colour c) {
  switch (c) {
    case kBlack:
      return '.';
    case kWhite:
      return '#';
    case kRed:
      return 'R';
    case kGreen:
      return 'G';
    case kYellow:
      return 'Y';
    case kGray:
      return '+';
    default:
      return '?';
  }
}

// The canvas as text, one letter a pixel: '.' black, '#' white, R G Y red,
// green, yellow, '+' gray.
Art Picture(const RasterCanvas& canvas, int left, int top, int width, int height) {
  Art art;
  for (int y = top; y < top + height; ++y) {
    std::string row;
    for (int x = left; x < left + width; ++x) {
      row += Letter(canvas.ColourAt(x, y));
    }
    art.push_back(row);
  }
  return art;
}

Art Picture(const RasterCanvas& canvas) {
  return Picture(canvas, 0, 0, canvas.width(), canvas.height());
}

Points PixelsNotBlack(const RasterCanvas& canvas) {
  Points points;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.ColourAt(x, y) != kBlack) {
        points.insert({x, y});
      }
    }
  }
  return points;
}

void Line(RasterCanvas& canvas, Pen pen, int x0, int y0, int x1, int y1) {
  SelectedPen selected(canvas, pen);
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
}

TEST(RasterCanvasTest, FreshCanvasIsBlackAndStoresRgb32Words) {
  RasterCanvas canvas(4, 3);
  EXPECT_EQ(Picture(canvas), (Art{"....", "....", "...."}));
  EXPECT_EQ(canvas.pixels()[0], 0xFF000000u);

  Line(canvas, {kRed, 1}, 1, 2, 2, 2);
  EXPECT_EQ(canvas.pixels()[2 * 4 + 1], 0xFFFF1E1Eu);
  EXPECT_EQ(canvas.ColourAt(1, 2), kRed);
}

// The one pixel format every reader of the canvas goes through: the PNG, the
// GIF and the page take their red, green and blue bytes from RgbOf.
TEST(RasterCanvasTest, PixelFormatGivesEachColourItsOwnBytes) {
  const struct {
    Colour colour;
    std::uint32_t pixel;
    Rgb rgb;
  } rows[] = {
      {kBlack, 0xFF000000u, {0x00, 0x00, 0x00}},  {kWhite, 0xFFFFFFFFu, {0xFF, 0xFF, 0xFF}},
      {kRed, 0xFFFF1E1Eu, {0xFF, 0x1E, 0x1E}},    {kGreen, 0xFF00FF00u, {0x00, 0xFF, 0x00}},
      {kYellow, 0xFFFFFF00u, {0xFF, 0xFF, 0x00}}, {0x00563412, 0xFF123456u, {0x12, 0x34, 0x56}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.colour);
    RasterCanvas canvas(2, 2);
    Line(canvas, {row.colour, 1}, 0, 1, 1, 1);
    EXPECT_EQ(canvas.pixels()[2], row.pixel);
    EXPECT_EQ(PixelOf(row.colour), row.pixel);
    EXPECT_EQ(ColourOf(row.pixel), row.colour);
    EXPECT_EQ(canvas.ColourAt(0, 1), row.colour);
    EXPECT_EQ(RgbOf(row.pixel), row.rgb);
  }
}

// Width 1: one pixel per step of the longer axis, the target left out, the
// other axis rounded to nearest with halves going to the smaller coordinate.
TEST(RasterCanvasTest, ThinLinesLeaveOutTheTarget) {
  struct Row {
    int x0, y0, x1, y1;
    Points expected;
  };
  const Row rows[] = {
      {1, 1, 6, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {6, 1, 1, 1, {{6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {1, 1, 1, 5, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {1, 5, 1, 1, {{1, 5}, {1, 4}, {1, 3}, {1, 2}}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},  // (2, 0.5) goes up
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
      {2, 0, 3, 4, {{2, 0}, {2, 1}, {2, 2}, {3, 3}}},  // (2.5, 2) goes left
      {3, 4, 2, 0, {{3, 4}, {3, 3}, {2, 2}, {2, 1}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
      {7, 5, 1, 2, {{7, 5}, {6, 4}, {5, 4}, {4, 3}, {3, 3}, {2, 2}}},  // halves go up
      {3, 3, 3, 3, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.x0 << "," << row.y0 << " -> " << row.x1 << "," << row.y1);
    RasterCanvas canvas(10, 8);
    Line(canvas, {kRed, 1}, row.x0, row.y0, row.x1, row.y1);
    EXPECT_EQ(PixelsNotBlack(canvas), row.expected);
  }
}

TEST(RasterCanvasTest, WidePensStampTheirDiscWithBothEndsIncluded) {
  struct Row {
    int width, x0, y0, x1, y1;
    Art expected;
  };
  const Row rows[] = {
      {2, 2, 2, 5, 2, {".......", ".RRRRR.", ".RRRRR.", ".......", "......."}},
      {2, 3, 3, 3, 3, {".......", ".......", "..RR...", "..RR...", "......."}},
      {2, 2, 1, 4, 3, {".RR....", ".RRR...", "..RRR..", "...RR..", "......."}},
      {3, 2, 2, 5, 2, {".......", "..RRRR.", ".RRRRRR", "..RRRR.", "......."}},
      {3, 3, 2, 3, 2, {".......", "...R...", "..RRR..", "...R...", "......."}},
      {3, 2, 1, 4, 3, {"..R....", ".RRR...", "..RRR..", "...RRR.", "....R.."}},
      {7, 3, 2, 3, 2, {".......", "...R...", "..RRR..", "...R...", "......."}},
      {0, 1, 2, 4, 2, {".......", ".......", ".RRR...", ".......", "......."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "width " << row.width << " " << row.x0 << "," << row.y0
                                    << " -> " << row.x1 << "," << row.y1);
    RasterCanvas canvas(7, 5);
    Line(canvas, {kRed, row.width}, row.x0, row.y0, row.x1, row.y1);
    EXPECT_EQ(Picture(canvas), row.expected);
  }
}

TEST(RasterCanvasTest, LineToLeavesThePositionAtTheTargetAndFiguresDoNotMoveIt) {
  RasterCanvas canvas(10, 10);
  SelectedPen pen(canvas, {kRed, 1});
  canvas.LineTo(3, 0);  // from the starting position (0, 0)
  canvas.Ellipse(5, 5, 9, 9);
  canvas.Rectangle(5, 5, 9, 9);
  canvas.Text(0, 100, "x");
  canvas.LineTo(3, 3);
  Points expected{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
  Points drawn;
  for (const auto& point : PixelsNotBlack(canvas)) {
    if (point.first < 5) {
      drawn.insert(point);
    }
  }
  EXPECT_EQ(drawn, expected);
}

// A line from and to points far away must put exactly the visible pixels of
// the same ideal line drawn outward from a point p on it inside the surface,
// to ends just past the edges: a clipped line has to pick up its path in the
// middle exactly where the whole line would be. Points are p + k * d.
TEST(RasterCanvasTest, FarLinesDrawTheVisiblePartOfTheWholeLine) {
  struct Row {
    int px, py, dx, dy;
    std::int64_t farFrom, farTo;          // k of the far line's ends
    std::int64_t outwardTo, outwardBack;  // k of ends just past the edges
  };
  const Row rows[] = {
      {400, 390, 7, -3, 0, 280000000, 100, 0},
      {400, 390, -7, 3, 0, 300000000, 100, 0},
      {300, 210, 3, 7, -300000000, 300000000, 40, -40},
      {300, 210, 1, 1, -2147483347, 1847483647, 333, -301},
      {300, 210, 1000, 1, -2000000, 2000000, 1, -1},
      {300, 210, 1, -1000, -2000000, 2000000, 1, -1},
      {300, 210, 5, 3, -1000, 1000, 70, -70},
      {5, 3, 2, 1, -1000000000, 1000000000, 330, -10},
      {400, 390, -4, -3, -500000000, 1, 1, -100},
      {631, 433, 13, 11, -150000000, 150000000, 5, -60},
      {0, 0, 5, -3, -400000000, 400000000, 1, -150},
  };
  for (const Row& row : rows) {
    for (int width : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "p " << row.px << "," << row.py << " d " << row.dx << ","
                                      << row.dy << " width " << width);
      auto x = [&row](std::int64_t k) { return static_cast<int>(row.px + k * row.dx); };
      auto y = [&row](std::int64_t k) { return static_cast<int>(row.py + k * row.dy); };
      RasterCanvas far;
      Line(far, {kRed, width}, x(row.farFrom), y(row.farFrom), x(row.farTo), y(row.farTo));
      RasterCanvas outward;
      Line(outward, {kRed, width}, row.px, row.py, x(row.outwardTo), y(row.outwardTo));
      Line(outward, {kRed, width}, row.px, row.py, x(row.outwardBack), y(row.outwardBack));
      EXPECT_FALSE(PixelsNotBlack(outward).empty());
      EXPECT_EQ(Picture(far), Picture(outward));
    }
  }
}

// A line cut by the edges puts the pixels the whole line has there.
TEST(RasterCanvasTest, ClippedLinesAreWindowsOntoTheWholeLine) {
  constexpr int kLeft = 150, kTop = 120;  // where the small surface sits
  struct Row {
    int x0, y0, x1, y1;
  };
  const Row rows[] = {
      {100, 100, 300, 190}, {300, 190, 100, 100}, {120, 250, 230, 20},  {230, 20, 120, 250},
      {140, 125, 260, 160}, {170, 100, 185, 300}, {185, 300, 170, 100}, {100, 171, 380, 150},
      {152, 110, 152, 200}, {100, 121, 300, 121}, {149, 119, 211, 171}, {211, 119, 149, 171},
  };
  for (const Row& row : rows) {
    for (int width : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << row.x0 << "," << row.y0 << " -> " << row.x1 << ","
                                      << row.y1 << " width " << width);
      RasterCanvas whole(400, 320);
      RasterCanvas part(60, 50);
      Line(whole, {kRed, width}, row.x0, row.y0, row.x1, row.y1);
      Line(part, {kRed, width}, row.x0 - kLeft, row.y0 - kTop, row.x1 - kLeft, row.y1 - kTop);
      EXPECT_EQ(Picture(part), Picture(whole, kLeft, kTop, part.width(), part.height()));
    }
  }
}

// The pixels of a line as the conventions in canvas.h spell them, one at a
// time: each step of the longer axis takes the pixel across nearest the ideal
// line, the smaller on a tie; the target is left out by a pen of width 1, and
// a wider pen stamps its disc on every pixel, both ends included.
std::vector<std::pair<int, int>> ReferenceLine(int x0, int y0, int x1, int y1, int width) {
  const int dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int length = std::max(std::abs(dx), std::abs(dy));
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  std::vector<std::pair<int, int>> path;
  const int steps = width == 1 ? length - 1 : length;
  for (int i = 0; i <= steps; ++i) {
    const int along = major < 0 ? -i : i;
    int across = 0;
    if (length != 0) {
      // The nearer of the two whole numbers around minor * i / length.
      const int below = static_cast<int>(std::floor(static_cast<double>(minor) * i / length));
      const int best =
          std::abs((below + 1) * length - minor * i) < std::abs(below * length - minor * i)
              ? below + 1
              : below;
      across = best;
    }
    path.push_back(xMajor ? std::pair{x0 + along, y0 + across}
                          : std::pair{x0 + across, y0 + along});
  }
  if (width == 1) {
    return path;
  }
  std::vector<std::pair<int, int>> disc =
      width == 2 ? std::vector<std::pair<int, int>>{{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}
                 : std::vector<std::pair<int, int>>{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  std::vector<std::pair<int, int>> pixels;
  for (const auto& [x, y] : path) {
    for (const auto& [ddx, ddy] : disc) {
      pixels.push_back({x + ddx, y + ddy});
    }
  }
  return pixels;
}

// Every line from a point to every end within 40 pixels of it, for each pen
// width: on a canvas where both ends lie well inside, and on small ones that
// cut the line at every edge and corner.
TEST(RasterCanvasTest, EveryShortLineIsThePlainReference) {
  constexpr int kReach = 40;
  struct Surface {
    int width, height, x0, y0;
  } surfaces[] = {
      {100, 100, 50, 50},  // clear of every edge
      {30, 20, 0, 0},     {30, 20, 29, 19}, {30, 20, -2, 10},
      {30, 20, 15, 21},   {1, 1, 0, 0},     {5, 90, 2, 45},
  };
  for (const Surface& surface : surfaces) {
    RasterCanvas canvas(surface.width, surface.height);
    for (int width : {1, 2, 3}) {
      canvas.SelectPen({kRed, width});
      int wrong = 0;
      for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
          const int x1 = surface.x0 + dx, y1 = surface.y0 + dy;
          canvas.MoveTo(surface.x0, surface.y0);
          canvas.LineTo(x1, y1);
          std::vector<std::pair<int, int>> expected =
              ReferenceLine(surface.x0, surface.y0, x1, y1, width);
          std::erase_if(expected, [&](const std::pair<int, int>& p) {
            return p.first < 0 || p.first >= surface.width || p.second < 0 ||
                   p.second >= surface.height;
          });
          // Every expected pixel red, and nothing else red around the line;
          // put back to black for the next line.
          int missing = 0, extra = 0;
          for (const auto& [x, y] : expected) {
            missing += canvas.ColourAt(x, y) != kRed;
          }
          const int left = std::max(0, std::min(surface.x0, x1) - 2);
          const int right = std::min(surface.width - 1, std::max(surface.x0, x1) + 2);
          const int top = std::max(0, std::min(surface.y0, y1) - 2);
          const int bottom = std::min(surface.height - 1, std::max(surface.y0, y1) + 2);
          for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
              if (canvas.ColourAt(x, y) == kRed) {
                canvas.pixels()[static_cast<std::size_t>(y) * surface.width + x] = PixelOf(kBlack);
                ++extra;
              }
            }
          }
          std::sort(expected.begin(), expected.end());
          extra -=
              static_cast<int>(std::unique(expected.begin(), expected.end()) - expected.begin());
          if ((missing != 0 || extra != 0) && ++wrong < 5) {
            ADD_FAILURE() << "surface " << surface.width << "x" << surface.height << ", width "
                          << width << ": " << surface.x0 << "," << surface.y0 << " -> " << x1 << ","
                          << y1 << ": " << missing << " missing, " << extra << " extra";
          }
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_TRUE(PixelsNotBlack(canvas).empty());
    }
  }
}

TEST(RasterCanvasTest, LinesBetweenExtremeCoordinatesReturnAtOnce) {
  struct Row {
    int x0, y0, x1, y1;
    int visible;  // pixels drawn with width 1, -1 not counted
  };
  const Row rows[] = {
      {kMin, kMin, kMax, kMax, 434},  // the diagonal x = y, clipped to the rows
      {kMin, kMax, kMax, kMin, 0},    // x + y = -1 misses the surface
      {kMin, 200, kMax, 200, 632},
      {kMax, 200, kMin, 201, 632},
      {100, kMin, 100, kMax, 434},
      {kMax, kMax, kMax, kMin, 0},
      {400, 390, -2000000000, 1500000000, -1},
  };
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 50; ++round) {
    for (const Row& row : rows) {
      RasterCanvas canvas;
      Line(canvas, {kRed, 1 + round % 3}, row.x0, row.y0, row.x1, row.y1);
      if (round == 0 && row.visible >= 0) {
        SCOPED_TRACE(testing::Message()
                     << row.x0 << "," << row.y0 << " -> " << row.x1 << "," << row.y1);
        EXPECT_EQ(PixelsNotBlack(canvas).size(), static_cast<std::size_t>(row.visible));
      }
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(RasterCanvasTest, FiguresCoverTheBoxWithoutItsRightAndBottomEdges) {
  enum Shape { kRect, kOval };
  struct Row {
    Shape shape;
    int width, left, top, right, bottom;
    int minX, minY, maxX, maxY;  // of the drawn pixels; minX > maxX for none
  };
  const Row rows[] = {
      {kRect, 1, 3, 2, 9, 7, 3, 2, 8, 6},   {kRect, 1, 9, 7, 3, 2, 3, 2, 8, 6},
      {kRect, 1, 9, 2, 3, 7, 3, 2, 8, 6},   {kRect, 2, 3, 2, 9, 7, 2, 1, 8, 6},
      {kRect, 3, 3, 2, 9, 7, 2, 1, 9, 7},   {kRect, 1, 4, 4, 5, 5, 4, 4, 4, 4},
      {kOval, 1, 3, 2, 9, 7, 3, 2, 8, 6},   {kOval, 1, 9, 7, 3, 2, 3, 2, 8, 6},
      {kOval, 2, 3, 2, 9, 7, 2, 1, 8, 6},   {kOval, 3, 3, 2, 9, 7, 2, 1, 9, 7},
      {kOval, 1, 2, 5, 14, 6, 2, 5, 13, 5}, {kOval, 1, 6, 1, 7, 11, 6, 1, 6, 10},
      {kOval, 1, 4, 4, 4, 9, 1, 0, 0, 0},   {kRect, 3, 4, 4, 9, 4, 1, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << (row.shape == kRect ? "rectangle " : "ellipse ") << row.left << "," << row.top
                 << "," << row.right << "," << row.bottom << " width " << row.width);
    RasterCanvas canvas(16, 12);
    SelectedPen pen(canvas, {kRed, row.width});
    if (row.shape == kRect) {
      canvas.Rectangle(row.left, row.top, row.right, row.bottom);
    } else {
      canvas.Ellipse(row.left, row.top, row.right, row.bottom);
    }
    const Points drawn = PixelsNotBlack(canvas);
    if (row.minX > row.maxX) {
      EXPECT_TRUE(drawn.empty());
      continue;
    }
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (const auto& [x, y] : drawn) {
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
    EXPECT_EQ(std::vector<int>({minX, minY, maxX, maxY}),
              std::vector<int>({row.minX, row.minY, row.maxX, row.maxY}));
  }
}

// The small figures the plot draws, pixel for pixel: the outline in the pen's
// colour, the inside in the brush's.
TEST(RasterCanvasTest, SmallFiguresHaveTheirOutlineAroundTheFill) {
  struct Row {
    Pen pen;
    Brush brush;
    bool rectangle;
    Art expected;  // the box drawn at (2, 2), shown from (0, 0)
  };
  const Row rows[] = {
      {{kRed, 1},
       {kWhite},
       true,
       {"..........", "..........", "..RRRRRR..", "..R####R..", "..R####R..", "..RRRRRR..",
        "..........", ".........."}},
      {{kGreen, 1},
       {kWhite},
       false,
       {"..........", "..........", "....GG....", "...G##G...", "..G####G..", "..G####G..",
        "...G##G...", "....GG...."}},
      // the sun: a round yellow dot with a white heart
      {{kYellow, 3},
       {kWhite},
       false,
       {"..........", "....YY....", "...YYYY...", "..YYYYYY..", ".YYY##YYY.", ".YYY##YYY.",
        "..YYYYYY..", "...YYYY..."}},
      // the vector origin: a green disc, white inside
      {{kGreen, 2},
       {kWhite},
       false,
       {"..........", "...GGG....", "..GGGGG...", ".GGG#GGG..", ".GG###GG..", ".GGG#GGG..",
        "..GGGGG...", "...GGG...."}},
      {{kWhite, 2},
       {kBlack},
       true,
       {"..........", ".#######..", ".#######..", ".##...##..", ".##...##..", ".#######..",
        ".#######..", ".........."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "pen width " << row.pen.width);
    RasterCanvas canvas(10, 10);
    SelectedPen pen(canvas, row.pen);
    SelectedBrush brush(canvas, row.brush);
    if (row.rectangle) {
      canvas.Rectangle(2, 2, 8, 6 + (row.pen.width == 2 ? 1 : 0));
    } else {
      canvas.Ellipse(2, 2, 8, 8);
    }
    EXPECT_EQ(Picture(canvas, 0, 0, 10, 8), row.expected);
  }
}

// Ellipses of every proportion: each row one run, symmetric about the box's
// centre, the middle rows and columns spanning the box, and with a pen of
// width 1 an outline one pixel thin all round (two outline neighbours each).
TEST(RasterCanvasTest, EllipsesAreSymmetricConvexAndReachTheirBox) {
  struct Row {
    int left, top, right, bottom;
    bool thin;  // outline one pixel thin; boxes a few pixels across have thick ends
  };
  const Row rows[] = {
      {195, 105, 405, 315, true}, {195, 105, 406, 316, true}, {300, 210, 301, 211, false},
      {10, 10, 12, 12, false},    {10, 10, 13, 13, true},     {20, 20, 27, 27, true},
      {5, 100, 600, 104, false},  {5, 100, 600, 102, false},  {300, 3, 302, 430, false},
      {300, 3, 301, 430, false},  {40, 40, 240, 140, true},   {40, 40, 141, 301, true},
      {160, 70, 440, 350, true},  {600, 400, 700, 500, true}, {3, 3, 600, 30, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "ellipse " << row.left << "," << row.top << "," << row.right
                                    << "," << row.bottom);
    RasterCanvas canvas(800, 600);
    {
      SelectedPen pen(canvas, {kRed, 1});
      SelectedBrush brush(canvas, {kWhite});
      canvas.Ellipse(row.left, row.top, row.right, row.bottom);
    }
    const int w = row.right - row.left;
    const int h = row.bottom - row.top;
    for (int y = 0; y < h; ++y) {
      int first = -1, last = -1, count = 0;
      for (int x = 0; x < w; ++x) {
        const Colour c = canvas.ColourAt(row.left + x, row.top + y);
        const Colour mirrored = canvas.ColourAt(row.right - 1 - x, row.bottom - 1 - y);
        ASSERT_EQ(c, mirrored) << "at " << x << "," << y;
        ASSERT_EQ(c, canvas.ColourAt(row.right - 1 - x, row.top + y)) << "at " << x << "," << y;
        if (c != kBlack) {
          first = first < 0 ? x : first;
          last = x;
          ++count;
        }
      }
      ASSERT_GT(count, 0) << "row " << y;
      ASSERT_EQ(count, last - first + 1) << "row " << y;
    }
    for (int y = row.top; y < row.bottom; ++y) {
      for (int x = row.left; x < row.right; ++x) {
        if (canvas.ColourAt(x, y) != kRed || !row.thin) {
          continue;
        }
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            neighbours += (dx != 0 || dy != 0) && canvas.ColourAt(x + dx, y + dy) == kRed;
          }
        }
        EXPECT_EQ(neighbours, 2) << "at " << x << "," << y;
      }
    }
    const int middleRow = row.top + (h - 1) / 2;
    const int middleColumn = row.left + (w - 1) / 2;
    EXPECT_NE(canvas.ColourAt(row.left, middleRow), kBlack);
    EXPECT_NE(canvas.ColourAt(row.right - 1, middleRow), kBlack);
    EXPECT_NE(canvas.ColourAt(middleColumn, row.top), kBlack);
    EXPECT_NE(canvas.ColourAt(middleColumn, row.bottom - 1), kBlack);
  }
}

// Drawing on a surface that shows only part of a figure puts the pixels the
// whole figure has there: the small surface looks through a window onto a
// large one where the figure fits.
TEST(RasterCanvasTest, ClippedFiguresAreWindowsOntoTheWholeFigure) {
  constexpr int kLeft = 150, kTop = 120;  // where the small surface sits
  struct Row {
    bool rectangle;
    int width, left, top, right, bottom;
  };
  const Row rows[] = {
      {false, 1, 100, 100, 300, 260}, {false, 2, 100, 100, 300, 260},
      {false, 3, 100, 100, 300, 260}, {false, 3, 151, 121, 157, 127},
      {false, 2, 149, 119, 155, 125}, {false, 2, 180, 170, 186, 176},
      {true, 2, 149, 119, 180, 175},  {true, 3, 120, 150, 250, 240},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << (row.rectangle ? "rectangle " : "ellipse ") << row.left << "," << row.top << ","
                 << row.right << "," << row.bottom << " width " << row.width);
    RasterCanvas whole(400, 400);
    RasterCanvas part(40, 60);
    auto draw = [&row](RasterCanvas& canvas, int dx, int dy) {
      SelectedPen pen(canvas, {kGreen, row.width});
      SelectedBrush brush(canvas, {kGray});
      if (row.rectangle) {
        canvas.Rectangle(row.left + dx, row.top + dy, row.right + dx, row.bottom + dy);
      } else {
        canvas.Ellipse(row.left + dx, row.top + dy, row.right + dx, row.bottom + dy);
      }
    };
    draw(whole, 0, 0);
    draw(part, -kLeft, -kTop);
    EXPECT_EQ(Picture(part), Picture(whole, kLeft, kTop, part.width(), part.height()));
  }
}

// Small figures drawn one after another, as the plot does, each look as they
// do on a fresh surface: nothing of the shape before carries over.
TEST(RasterCanvasTest, FiguresInARowDrawAsOnTheirOwn) {
  struct Row {
    bool rectangle;
    Pen pen;
    Brush brush;
    int width, height;
  };
  const Row rows[] = {
      {false, {kGreen, 2}, {kWhite}, 6, 6}, {true, {kGreen, 2}, {kWhite}, 6, 6},
      {false, {kGray, 2}, {kWhite}, 6, 6},  {false, {kYellow, 3}, {kWhite}, 6, 6},
      {false, {kRed, 1}, {kBlack}, 6, 6},   {false, {kRed, 1}, {kWhite}, 6, 7},
      {false, {kRed, 1}, {kWhite}, 7, 6},   {true, {kGray, 3}, {kGreen}, 7, 6},
      {false, {kGreen, 2}, {kWhite}, 6, 6},
  };
  auto draw = [](RasterCanvas& canvas, const Row& row, int left) {
    SelectedPen pen(canvas, row.pen);
    SelectedBrush brush(canvas, row.brush);
    if (row.rectangle) {
      canvas.Rectangle(left, 3, left + row.width, 3 + row.height);
    } else {
      canvas.Ellipse(left, 3, left + row.width, 3 + row.height);
    }
  };
  RasterCanvas together(12 * std::size(rows), 14);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    draw(together, rows[i], 2 + 12 * static_cast<int>(i));
  }
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(testing::Message() << "figure " << i);
    RasterCanvas alone(12, 14);
    draw(alone, rows[i], 2);
    EXPECT_EQ(Picture(together, 12 * static_cast<int>(i), 0, 12, 14), Picture(alone));
  }
}

TEST(RasterCanvasTest, HugeEllipsesDrawOnlyTheirVisibleRowsAndStaySymmetric) {
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 20; ++round) {
    RasterCanvas canvas;
    SelectedPen pen(canvas, {kWhite, 1 + round % 3});
    SelectedBrush brush(canvas, {kBlack});
    canvas.Ellipse(-2000000000, -1900000000, 2000000000, 2100000000);
    canvas.Ellipse(kMax, kMax, kMin, kMin);
    canvas.Rectangle(kMin, kMin, kMax, kMax);
    EXPECT_TRUE(PixelsNotBlack(canvas).empty());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // The left tip of an ellipse 2e9 pixels wide and 2e5 high, too large to be
  // settled exactly: still symmetric about its middle row (216.5), thin, and
  // where the curve is.
  RasterCanvas canvas;
  SelectedPen pen(canvas, {kYellow, 1});
  const double w = 2e9, h = 2e5;
  canvas.Ellipse(100, 217 - 100000, 100 + 2000000000, 217 + 100000);
  for (int y = 0; y < canvas.height(); ++y) {
    int first = -1;
    for (int x = 0; x < canvas.width(); ++x) {
      ASSERT_EQ(canvas.ColourAt(x, y), canvas.ColourAt(x, canvas.height() - 1 - y))
          << "at " << x << "," << y;
      if (first < 0 && canvas.ColourAt(x, y) != kBlack) {
        first = x;
      }
    }
    const double yHalf = std::abs(2.0 * y + 1 - 434);
    const double xHalf = (w - 0.5) * std::sqrt(1 - (yHalf / (h - 0.5)) * (yHalf / (h - 0.5)));
    const double expected = 100 + (w - 1 - xHalf) / 2;
    if (expected < canvas.width() - 1) {
      EXPECT_NEAR(first, expected, 1.0) << "row " << y;
    }
  }
  EXPECT_EQ(canvas.ColourAt(99, 216), kBlack);
  EXPECT_EQ(canvas.ColourAt(100, 216), kYellow);
  EXPECT_EQ(canvas.ColourAt(101, 216), kWhite);
}

TEST(RasterCanvasTest, TextCellsAreOpaqueSevenPixelsWideAndFourteenHigh) {
  RasterCanvas canvas;
  {
    SelectedPen pen(canvas, {kRed, 1});
    SelectedBrush brush(canvas, {kRed});
    canvas.Rectangle(0, 0, canvas.width(), canvas.height());
  }
  canvas.Text(345, 328, "10. ");
  canvas.Text(373, 328, "#");
  for (int x = 344; x <= 381; ++x) {
    for (int y = 327; y <= 342; ++y) {
      const bool inside = x >= 345 && x <= 379 && y >= 328 && y <= 341;
      const Colour c = canvas.ColourAt(x, y);
      ASSERT_EQ(inside, c == kBlack || c == kWhite) << "at " << x << "," << y;
    }
  }
  // the blank fourth cell of "10. " ends the field at 372
  EXPECT_EQ(Picture(canvas, 366, 328, 7, 14), Art(14, "#######"));
  // characters without a glyph still take their cell, blank
  canvas.Text(100, 100, "\t\x7F\xE9");
  EXPECT_EQ(Picture(canvas, 100, 100, 21, 14), Art(14, std::string(21, '#')));
  EXPECT_EQ(canvas.ColourAt(121, 100), kRed);
  // '#' of the bold 7 x 14 face, and '1'
  EXPECT_EQ(Picture(canvas, 373, 333, 7, 1), Art{"......#"});
  EXPECT_EQ(Picture(canvas, 373, 334, 7, 1), Art{"#....##"});
  EXPECT_EQ(Picture(canvas, 345, 330, 7, 10),
            (Art{"##..###", "#...###", "....###", "##..###", "##..###", "##..###", "##..###",
                 "##..###", "##..###", "......#"}));
}

TEST(RasterCanvasTest, TextIsClippedAtEveryEdge) {
  struct Row {
    int x, y;
  };
  const Row rows[] = {{-3, 5},   {5, -9},   {28, 10},  {25, 2},         {kMin, 0},
                      {kMax, 0}, {0, kMax}, {0, kMin}, {kMax - 6, kMax}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "text at " << row.x << "," << row.y);
    RasterCanvas part(32, 16);
    part.Text(row.x, row.y, "A#g");
    if (row.x > -30 && row.x < 40 && row.y > -30 && row.y < 40) {
      RasterCanvas whole(100, 60);
      whole.Text(row.x + 30, row.y + 20, "A#g");
      EXPECT_EQ(Picture(part), Picture(whole, 30, 20, part.width(), part.height()));
    } else {
      EXPECT_TRUE(PixelsNotBlack(part).empty());
    }
  }
}

TEST(RasterCanvasTest, BlitCopiesTheVisiblePartOfThePicture) {
  // a 4 x 3 picture of numbered words in rows of 5 (one spare word each)
  std::vector<std::uint32_t> source(5 * 3);
  for (int i = 0; i < 15; ++i) {
    source[i] = 0xFF000000u + i;
  }
  struct Row {
    int x, y;
    std::vector<int> expected;  // word index per pixel of the 3 x 3 surface, -1 untouched
  };
  const Row rows[] = {
      {0, 0, {0, 1, 2, 5, 6, 7, 10, 11, 12}},
      {-1, -1, {6, 7, 8, 11, 12, 13, -1, -1, -1}},
      {2, 1, {-1, -1, -1, -1, -1, 0, -1, -1, 5}},
      {-4, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {kMax, kMax, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {kMin, kMin, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "blit at " << row.x << "," << row.y);
    RasterCanvas canvas(3, 3);
    canvas.Blit(row.x, row.y, 4, 3, source.data(), 5);
    for (int i = 0; i < 9; ++i) {
      const std::uint32_t expected = row.expected[i] < 0 ? 0xFF000000u : source[row.expected[i]];
      EXPECT_EQ(canvas.pixels()[i], expected) << "pixel " << i;
    }
  }
}

TEST(RasterCanvasTest, EraseToBlackClearsEverything) {
  RasterCanvas canvas;
  canvas.Text(0, 0, "erase me");
  SelectedBrush brush(canvas, {kGreen});
  canvas.Rectangle(-10, -10, 700, 500);
  canvas.EraseToBlack();
  for (int i = 0; i < canvas.width() * canvas.height(); ++i) {
    ASSERT_EQ(canvas.pixels()[i], 0xFF000000u) << "pixel " << i;
  }
}

// Every size, none at all included, is safe to draw on, and shows what a
// larger canvas shows there: the scene, its labels and a few plotted points,
// with text cells cut at every edge.
TEST(RasterCanvasTest, EverySizeShowsWhatALargerCanvasShowsThere) {
  const std::pair<int, int> sizes[] = {{0, 0},  {0, 434}, {632, 0}, {1, 1},    {3, 40},
                                       {27, 1}, {-5, 20}, {20, -5}, {632, 434}};
  constexpr int kDx = 11;
  constexpr int kDy = 9;
  auto draw = [](Canvas& canvas) {
    OrbitState s{};
    PlotMemory plot{};
    BeginCalculation(canvas, plot, s, OrbitParams{.duration = 0.2});
    DrawnRun run(canvas, plot);
    RunCalculation(s, run);
    for (std::int32_t x = -9; x < 9; ++x) {
      canvas.Text(x, x, "Wq");
    }
  };
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    RasterCanvas part(width, height);
    EXPECT_EQ(part.width(), std::max(width, 0));
    EXPECT_EQ(part.height(), std::max(height, 0));
    draw(part);
    RasterCanvas whole(std::max(width, 0) + 2 * kDx, std::max(height, 0) + 2 * kDy);
    ShiftedCanvas shifted(whole, kDx, kDy);
    draw(shifted);
    EXPECT_TRUE(SameAsShifted(part, whole, kDx, kDy));
  }
}

}  // namespace
