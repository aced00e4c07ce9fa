// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "resources/binary_resources.h"
#include "resources/dib.h"
#include "tests/resources/raw_bytes.h"

namespace {

constexpr std::size_t kImageAt = 6 + 16;  // after the directory and its one entry
// The colour rows follow the 40-byte header and a 16-entry table of 4 bytes each.
constexpr std::size_t kColourRowsAt = kImageAt + 40 + 64;
// 32 rows of 32 pixels at half a byte each take 32 * 16 = 512 bytes.
constexpr std::size_t kMaskRowsAt = kColourRowsAt + 512;

std::span<const std::uint8_t> Image() {
  return IconFile().subspan(kImageAt);
}

// Mask rows hold one bit per pixel in 4 bytes and are stored bottom-up, with the leftmost pixel in
// the highest bit; a set bit means transparent. For x 9, y 0 this reads mask byte (31 - 0) * 4 + 1
// = 125, bit 6.
bool Transparent(int x, int y) {
  const std::uint8_t byte = IconFile()[kMaskRowsAt + static_cast<std::size_t>(31 - y) * 4 + x / 8];
  return (byte >> (7 - x % 8) & 1) != 0;
}

// Colour rows are 16 bytes apart and stored bottom-up, which is the layout IndexAt expects.
int Index(int x, int y) {
  return IndexAt(IconFile().subspan(kColourRowsAt), 16, 32, x, y);
}

// Table entries are stored blue, green, red, so the three bytes are read backwards.
std::array<int, 3> Rgb(int index) {
  const std::size_t at = kImageAt + 40 + static_cast<std::size_t>(index) * 4;
  return {IconFile()[at + 2], IconFile()[at + 1], IconFile()[at]};
}

TEST(Icon, FileHoldsOne32By32SixteenColourImage) {
  const auto ico = IconFile();
  // The file is the 22 bytes of directory and entry, followed by the 744 bytes of the image.
  ASSERT_EQ(ico.size(), kImageAt + 744);
  const struct {
    const char* field;
    std::size_t offset, size;
    std::uint32_t value;
  } rows[] = {
      {"reserved", 0, 2, 0},
      {"type: icon", 2, 2, 1},
      {"image count", 4, 2, 1},
      {"entry width", 6, 1, 32},
      {"entry height", 7, 1, 32},
      {"entry colours", 8, 1, 16},
      {"entry planes", 10, 2, 1},
      {"entry bits per pixel", 12, 2, 4},
      {"entry bytes", 14, 4, 744},
      {"entry offset", 18, 4, kImageAt},
      {"header size", kImageAt, 4, 40},
      {"width", kImageAt + 4, 4, 32},
      {"height: colour rows and mask rows", kImageAt + 8, 4, 64},
      {"planes", kImageAt + 12, 2, 1},
      {"bits per pixel", kImageAt + 14, 2, 4},
      {"compression", kImageAt + 16, 4, 0},
  };
  for (const auto& row : rows) {
    // One-byte fields are the single bytes of the directory entry: width, height and colour count.
    const std::uint32_t value = row.size == 1   ? ico[row.offset]
                                : row.size == 2 ? U16At(ico, row.offset)
                                                : U32At(ico, row.offset);
    EXPECT_EQ(value, row.value) << row.field;
  }
  EXPECT_EQ(kIconImageIdInGroup, 1);
  // 744 bytes split into 40 for the header, 64 for the table, 512 for the colour rows and 128 for
  // the mask (32 rows of 4 bytes).
  EXPECT_EQ(Image().size(), 40u + 64 + 512 + 128);
}

TEST(Icon, ExactlyTheBackgroundIsTransparentAndBlack) {
  int transparent = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (Transparent(x, y)) {
        ++transparent;
        // Every masked pixel must also carry index 0 in the colour rows.
        EXPECT_EQ(Index(x, y), 0) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(transparent, 757);
}

TEST(Icon, PlanetIsYellowOliveAndBlack) {
  std::set<std::array<int, 3>> colours;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (!Transparent(x, y)) {
        colours.insert(Rgb(Index(x, y)));
      }
    }
  }
  const std::set<std::array<int, 3>> expected{{255, 255, 0}, {128, 128, 0}, {0, 0, 0}};
  EXPECT_EQ(colours, expected);
}

// The axis: black from the top edge, where it widens into an arrowhead, to the bottom edge.
TEST(Icon, AxisRunsFromTopEdgeToBottomEdge) {
  const auto opaqueBlackIn = [](int y) {
    int count = 0;
    for (int x = 0; x < 32; ++x) {
      // Counts the pixels in row y that are opaque and whose table colour is 0, 0, 0.
      count += !Transparent(x, y) && Rgb(Index(x, y)) == std::array<int, 3>{0, 0, 0};
    }
    return count;
  };
  EXPECT_GE(opaqueBlackIn(0), 1);
  // Row 2 must hold more black than row 0, and the bottom row must hold exactly one pixel.
  EXPECT_GT(opaqueBlackIn(2), opaqueBlackIn(0));
  EXPECT_EQ(opaqueBlackIn(31), 1);
}

TEST(Icon, DecodesWithClearPixelsWhereTheMaskIsSet) {
  const DecodedImage image = DecodeIconFile(IconFile());
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y) * 32 + x];
      if (Transparent(x, y)) {
        // The decoder leaves masked pixels all zero, alpha included.
        EXPECT_EQ(pixel, 0u) << x << ", " << y;
      } else {
        const auto [r, g, b] = Rgb(Index(x, y));
        // Opaque pixels get alpha 0xFF over their table colour.
        EXPECT_EQ(pixel, 0xFF000000u | r << 16 | g << 8 | b) << x << ", " << y;
      }
    }
  }
}

TEST(Icon, FoundByNameWithoutRegardToCase) {
  for (const char* name : {"MyIcon", "myicon", "MYICON"}) {
    // Comparing data pointers means the lookup must return the embedded bytes themselves, not a
    // copy.
    EXPECT_EQ(FindIcon(name).data(), IconFile().data()) << name;
  }
  // Another resource's name, a longer name and the empty name all find nothing.
  for (const char* name : {"MyBitmap", "MyIcon1", ""}) {
    EXPECT_TRUE(FindIcon(name).empty()) << name;
  }
}

}  // namespace
