// SPDX-License-Identifier: MIT
#include "resources/dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/binary_resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the value lowest byte first into four bytes that must already exist at at.
void PutU32(Bytes& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// Writes only the low 16 bits of value, low byte first.
void PutU16(Bytes& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

using Decoder = DecodedImage (*)(std::span<const std::uint8_t>);

// A little-endian field of 2 or 4 bytes overwritten, to spoil one header word.
struct BadField {
  const char* what;
  std::size_t offset;
  // A size of 2 writes a 16-bit word; any other size writes 32 bits.
  int size;
  std::uint32_t value;
};

// The bytes are taken by value, so each row spoils its own copy and the good DIB stays intact.
Bytes WithField(Bytes bytes, const BadField& field) {
  if (field.size == 2) {
    PutU16(bytes, field.offset, field.value);
  } else {
    PutU32(bytes, field.offset, field.value);
  }
  return bytes;
}

// Decoders hand pixels back as opaque 0xAARRGGBB words, so table red 0xFF0000 comes out as
// 0xFFFF0000.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kBlack = 0xFF000000;

// A small 4-bit DIB whose colours 0..3 are black, red, green and blue; `rows`
// are given top row first and stored the way the height's sign says.
Bytes SmallDib(const std::vector<std::vector<int>>& rows, bool bottomUp,
               std::uint32_t headerSize = 40, std::uint32_t coloursUsed = 4) {
  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  // Each row holds four bits per pixel, padded up to whole 32-bit words. Three pixels need 12
  // bits, which gives a stride of 4 bytes. Nine pixels need 36 bits, which gives 8 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * 4 + 31) / 32 * 4;
  // The buffer starts zero-filled, so compression and any unwritten field, table entry or padding
  // nibble read as 0.
  Bytes dib(headerSize + coloursUsed * 4 + stride * height, 0);
  PutU32(dib, 0, headerSize);
  PutU32(dib, 4, width);
  // A negative height marks top-down storage. The cast keeps its two's-complement bits in the
  // 32-bit field.
  PutU32(dib, 8, static_cast<std::uint32_t>(bottomUp ? height : -height));
  PutU16(dib, 12, 1);
  PutU16(dib, 14, 4);
  // A count above 4 leaves the extra table entries zero. A count below 4 shortens the table, and
  // later indices then point past it.
  PutU32(dib, 32, coloursUsed);
  const std::uint32_t colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  for (std::uint32_t i = 0; i < coloursUsed && i < 4; ++i) {
    PutU32(dib, headerSize + i * 4, colours[i]);  // bytes blue, green, red, 0
  }
  const std::size_t pixelsAt = headerSize + coloursUsed * 4;
  for (int y = 0; y < height; ++y) {
    // Bottom-up storage puts the top row last. With height 2, the top row y 0 lands in stored row
    // 1.
    const std::size_t stored = static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      // An even x takes the high nibble and an odd x the low one. OR works only because the byte
      // started at zero.
      dib[pixelsAt + stored * stride + x / 2] |= rows[y][x] << (x % 2 == 0 ? 4 : 0);
    }
  }
  return dib;
}

TEST(DecodeDib, ReadsPackedPaddedRowsInEitherOrder) {
  const struct {
    const char* what;
    Bytes dib;
    int width, height;
    std::vector<std::uint32_t> pixels;
  } rows[] = {
      {"3 x 2 bottom-up, rows padded to 4 bytes",
       SmallDib({{1, 2, 3}, {3, 0, 1}}, true),
       3,
       2,
       {kRed, kGreen, kBlue, kBlue, kBlack, kRed}},
      {"the same stored top-down",
       SmallDib({{1, 2, 3}, {3, 0, 1}}, false),
       3,
       2,
       {kRed, kGreen, kBlue, kBlue, kBlack, kRed}},
      {"9 wide: half a byte into the second word",
       SmallDib({{1, 0, 0, 0, 0, 0, 0, 2, 3}}, true),
       9,
       1,
       {kRed, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kGreen, kBlue}},
      {"a longer header puts the colour table after it",
       SmallDib({{3, 2}}, true, 56),
       2,
       1,
       {kBlue, kGreen}},
      {"indices past a short colour table are black",
       SmallDib({{1, 2, 3}}, true, 40, 2),
       3,
       1,
       {kRed, kBlack, kBlack}},
  };
  for (const auto& row : rows) {
    const DecodedImage image = DecodeDib(row.dib);
    EXPECT_EQ(image.width, row.width) << row.what;
    EXPECT_EQ(image.height, row.height) << row.what;
    EXPECT_EQ(image.pixels, row.pixels) << row.what;
  }
}

TEST(DecodeDib, RejectsHeadersItCannotDecode) {
  const Bytes good = SmallDib({{1, 2, 3}, {3, 0, 1}}, true);
  // This is checked first, so every empty result below is caused by the one spoiled field.
  ASSERT_FALSE(DecodeDib(good).empty());
  // Offsets follow the 40-byte header that SmallDib writes: width at 4, height at 8, planes at 12,
  // bits per pixel at 14, compression at 16 and colours used at 32. A height of 3 claims one row
  // more than the two stored.
  const BadField rows[] = {
      {"header too short", 0, 4, 39},
      {"header longer than the data", 0, 4, 1000},
      {"zero width", 4, 4, 0},
      {"negative width", 4, 4, 0xFFFFFFFF},
      {"absurd width", 4, 4, 100000},
      {"zero height", 8, 4, 0},
      {"absurd height", 8, 4, 100000},
      {"most negative height", 8, 4, 0x80000000},
      {"two planes", 12, 2, 2},
      {"8 bits per pixel", 14, 2, 8},
      {"1 bit per pixel", 14, 2, 1},
      {"run-length compressed", 16, 4, 2},
      {"17 colours", 32, 4, 17},
      {"more colours than bytes", 32, 4, 0xFFFFFFFF},
      {"more rows than stored", 8, 4, 3},
  };
  for (const BadField& row : rows) {
    EXPECT_TRUE(DecodeDib(WithField(good, row)).empty()) << row.what;
  }
}

// Whatever the cut, each decoder answers with an empty image and reads
// nothing beyond the end (the sanitizer build watches the reads).
TEST(Decoders, RejectEveryTruncationOfTheEmbeddedFiles) {
  const struct {
    const char* what;
    std::span<const std::uint8_t> file;
    Decoder decode;
  } rows[] = {
      {"start-up picture", StartupPictureDib(), DecodeDib},
      {"icon", IconFile(), DecodeIconFile},
  };
  for (const auto& row : rows) {
    // The whole file must decode; otherwise every truncation check would pass trivially.
    ASSERT_FALSE(row.decode(row.file).empty()) << row.what;
    // Every prefix, from empty up to one byte short of the file, must decode to nothing.
    for (std::size_t length = 0; length < row.file.size(); ++length) {
      ASSERT_TRUE(row.decode(row.file.first(length)).empty()) << row.what << " cut at " << length;
    }
  }
}

TEST(DecodeIconFile, RejectsMalformedDirectoriesAndImages) {
  // The embedded icon is copied into a vector so that WithField can change it.
  const Bytes good(IconFile().begin(), IconFile().end());
  // The directory entry's byte count sits at 14 and its offset at 18, and the image header starts
  // at 22. So 22 + 8 is the header's height and 22 + 14 its bits per pixel. In a 766-byte file,
  // 745 bytes from offset 22 run one byte past the end.
  const BadField rows[] = {
      {"reserved word set", 0, 2, 1},
      {"a cursor, not an icon", 2, 2, 2},
      {"no images", 4, 2, 0},
      {"image longer than the file", 14, 4, 745},
      {"image offset past the end", 18, 4, 767},
      {"image offset near the top of the range", 18, 4, 0xFFFFFFFF},
      {"image size near the top of the range", 14, 4, 0xFFFFFFFF},
      {"odd header height", 22 + 8, 4, 63},
      {"negative header height", 22 + 8, 4, static_cast<std::uint32_t>(-64)},
      {"header height leaves no room for the mask", 22 + 8, 4, 66},
      {"8 bits per pixel", 22 + 14, 2, 8},
  };
  for (const BadField& row : rows) {
    EXPECT_TRUE(DecodeIconFile(WithField(good, row)).empty()) << row.what;
  }
}

}  // namespace
