// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "resources/binary_resources.h"
#include "resources/dib.h"
#include "tests/resources/raw_bytes.h"

namespace {

constexpr int kWidth = 233;
constexpr int kHeight = 292;
// 233 pixels at four bits take 116.5 bytes, which padding to a multiple of 4 turns into 120.
constexpr std::size_t kStride = 120;
// The pixel rows follow the 40-byte header and 16 colour entries of 4 bytes.
constexpr std::size_t kPixelsAt = 40 + 16 * 4;

std::span<const std::uint8_t> Rows() {
  return StartupPictureDib().subspan(kPixelsAt);
}

// Stored rows are bottom-up, and y counts from the top, as IndexAt expects.
int Index(int x, int y) {
  return IndexAt(Rows(), kStride, kHeight, x, y);
}

TEST(StartupPicture, HeaderHoldsTheTableValues) {
  const auto dib = StartupPictureDib();
  // 35144 is 104 bytes of header and table plus 292 rows of 120 bytes, which make up the 35040
  // that the image size field holds.
  ASSERT_EQ(dib.size(), 35144u);
  const struct {
    const char* field;
    std::size_t offset, size;
    std::uint32_t value;
  } rows[] = {
      {"header size", 0, 4, 40},    {"width", 4, 4, kWidth},          {"height", 8, 4, kHeight},
      {"planes", 12, 2, 1},         {"bits per pixel", 14, 2, 4},     {"compression", 16, 4, 0},
      {"image size", 20, 4, 35040}, {"x resolution", 24, 4, 0},       {"y resolution", 28, 4, 0},
      {"colours used", 32, 4, 16},  {"colours important", 36, 4, 16},
  };
  for (const auto& row : rows) {
    // Every field listed is 2 or 4 bytes wide, so no one-byte case is needed.
    const std::uint32_t value = row.size == 2 ? U16At(dib, row.offset) : U32At(dib, row.offset);
    EXPECT_EQ(value, row.value) << row.field;
  }
  // Nothing follows the last pixel row.
  EXPECT_EQ(kPixelsAt + kStride * kHeight, dib.size());
}

TEST(StartupPicture, ColourTableHasTheDarkColoursAt191) {
  const std::array<std::array<int, 3>, 16> rgb{{
      {0, 0, 0},
      {191, 0, 0},
      {0, 191, 0},
      {191, 191, 0},
      {0, 0, 191},
      {191, 0, 191},
      {0, 191, 191},
      {192, 192, 192},
      {128, 128, 128},
      {255, 0, 0},
      {0, 255, 0},
      {255, 255, 0},
      {0, 0, 255},
      {255, 0, 255},
      {0, 255, 255},
      {255, 255, 255},
  }};
  const auto dib = StartupPictureDib();
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const std::size_t at = 40 + i * 4;  // blue, green, red, zero
    EXPECT_EQ(dib[at + 2], rgb[i][0]) << "index " << i;
    EXPECT_EQ(dib[at + 1], rgb[i][1]) << "index " << i;
    EXPECT_EQ(dib[at], rgb[i][2]) << "index " << i;
    // The fourth byte of every entry must be zero.
    EXPECT_EQ(dib[at + 3], 0) << "index " << i;
  }
}

// 233 pixels take 116.5 bytes: the low half of byte 116 and bytes 117 to 119 are filler.
TEST(StartupPicture, RowFillerIsZero) {
  for (int row = 0; row < kHeight; ++row) {
    const auto bytes = Rows().subspan(row * kStride, kStride);
    // Byte 116 holds pixel 232 in its high half, so only its low half is filler.
    EXPECT_EQ(bytes[116] & 0x0F, 0) << "row " << row;
    EXPECT_EQ(bytes[117] | bytes[118] | bytes[119], 0) << "row " << row;
  }
}

// Rows and columns inclusive, as the picture's description gives them.
struct Region {
  const char* what;
  int left, top, right, bottom;
  std::vector<int> indices;  // the colours allowed there besides black
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// No two boxes share a row, so a pixel can lie in at most one region.
const std::vector<Region> kRegions = {
    {"title", 6, 6, 225, 28, {8, 15}},
    {"second title line", 30, 39, 197, 54, {7, 15}},
    {"monitor", 25, 67, 205, 220, {3, 4, 7, 8, 10, 11, 15}},
    {"neck", 80, 222, 149, 228, {7, 8, 15}},
    {"base", 60, 229, 169, 234, {7, 8, 15}},
    {"first credit line", 13, 254, 212, 264, {11}},
    {"second credit line", 6, 276, 217, 287, {11}},
};

TEST(StartupPicture, ColoursAppearOnlyWhereTheirRegionAllows) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int index = Index(x, y);
      // Index 0 is allowed anywhere, including outside every box.
      if (index == 0) {
        continue;
      }
      bool allowed = false;
      for (const Region& region : kRegions) {
        // A non-black pixel passes if some region both contains it and lists its index.
        allowed |= region.contains(x, y) && std::find(region.indices.begin(), region.indices.end(),
                                                      index) != region.indices.end();
      }
      EXPECT_TRUE(allowed) << "index " << index << " at (" << x << ", " << y << ")";
    }
  }
}

// Every region is drawn out to the edges of its box, in each of its colours
// that only it uses.
TEST(StartupPicture, EachRegionFillsItsBox) {
  const struct {
    const char* what;
    std::vector<int> mustShow;
  } rows[] = {
      {"title", {8, 15}},
      {"second title line", {7, 15}},
      {"monitor", {0, 7, 8, 11, 15}},
      {"neck", {7, 8}},
      {"base", {7, 8, 15}},
      {"first credit line", {11}},
      {"second credit line", {11}},
  };
  for (const auto& row : rows) {
    const Region& region = *std::find_if(kRegions.begin(), kRegions.end(),
                                         [&](const Region& r) { return r.what == row.what; });
    // The extremes start outside the picture, so a box with no colour at all fails every edge
    // check.
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    std::array<int, 16> counts{};
    for (int y = region.top; y <= region.bottom; ++y) {
      for (int x = region.left; x <= region.right; ++x) {
        const int index = Index(x, y);
        // The count includes index 0, which lets the monitor require black inside its box.
        ++counts[index];
        if (index != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    // The non-black pixels must reach all four edges of the inclusive box, so each box is as tight
    // as its drawing.
    EXPECT_EQ(left, region.left) << row.what;
    EXPECT_EQ(top, region.top) << row.what;
    EXPECT_EQ(right, region.right) << row.what;
    EXPECT_EQ(bottom, region.bottom) << row.what;
    for (int index : row.mustShow) {
      EXPECT_GT(counts[index], 0) << row.what << ", index " << index;
    }
  }
}

TEST(StartupPicture, SparseColoursAppearAsOftenAsDescribed) {
  std::array<int, 16> counts{};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Counts every pixel's index over the whole picture.
      ++counts[Index(x, y)];
    }
  }
  const struct {
    int index, atLeast, atMost;
  } rows[] = {
      {1, 0, 0},  {2, 0, 0},  {5, 0, 0},  {6, 0, 0}, {9, 0, 0},
      {12, 0, 0}, {13, 0, 0}, {14, 0, 0}, {3, 2, 2},  // two pixels on the globe
      {4, 1, 12},                                     // a few on the ring edges
      {10, 4, 4},                                     // the power light
  };
  // Each count must fall between atLeast and atMost; bounds of zero forbid an index anywhere.
  for (const auto& row : rows) {
    EXPECT_GE(counts[row.index], row.atLeast) << "index " << row.index;
    EXPECT_LE(counts[row.index], row.atMost) << "index " << row.index;
  }
}

TEST(StartupPicture, PowerLightIsATwoByTwoSquareOnTheLedge) {
  std::vector<std::pair<int, int>> green;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (Index(x, y) == 10) {
        green.emplace_back(x, y);
      }
    }
  }
  // The scan runs row by row and left to right. So the first pixel found is the square's top-left
  // corner, and the four must appear in the order of square.
  ASSERT_EQ(green.size(), 4u);
  const auto [x, y] = green.front();
  // The whole square must lie within x 72 to 157 and y 213 to 220, which is inside the monitor's
  // box.
  EXPECT_GE(x, 72);
  EXPECT_LE(x + 1, 157);
  EXPECT_GE(y, 213);
  EXPECT_LE(y + 1, 220);
  const std::vector<std::pair<int, int>> square{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
  EXPECT_EQ(green, square);
}

// The decoder must turn the stored rows top side up and look every index up
// in the colour table.
TEST(StartupPicture, DecodesToTheTableColoursTopRowFirst) {
  const DecodedImage image = DecodeDib(StartupPictureDib());
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // Each table colour as the decoder writes it: alpha 0xFF, then red, green and blue, matching the
  // entries checked above.
  const std::array<std::uint32_t, 16> argb{
      0xFF000000, 0xFFBF0000, 0xFF00BF00, 0xFFBFBF00, 0xFF0000BF, 0xFFBF00BF,
      0xFF00BFBF, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
      0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
  };
  int mismatches = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The decoded image is read top row first as y * width + x, while Index reads the stored
      // rows bottom-up. They agree only if the decoder flipped the rows.
      mismatches += image.pixels[static_cast<std::size_t>(y) * kWidth + x] != argb[Index(x, y)];
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(StartupPicture, FoundByNameWithoutRegardToCase) {
  for (const char* name : {"MyBitmap", "mybitmap", "MYBITMAP"}) {
    // Comparing data pointers means the lookup must return the embedded bytes themselves.
    EXPECT_EQ(FindBitmap(name).data(), StartupPictureDib().data()) << name;
  }
  // The icon's name, a longer name and the empty name all find nothing.
  for (const char* name : {"MyIcon", "MyBitmap2", ""}) {
    EXPECT_TRUE(FindBitmap(name).empty()) << name;
  }
}

}  // namespace
