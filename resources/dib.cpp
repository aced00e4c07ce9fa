// SPDX-License-Identifier: MIT
#include "resources/dib.h"

#include <array>
#include <cstddef>
#include <optional>

namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr int kColourBits = 4;
constexpr std::size_t kMaxColours = 16;
// Far above any picture of ours; keeps a hostile header from asking for gigabytes.
constexpr int kMaxSide = 4096;

std::uint32_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return ReadU16(bytes, at) | ReadU16(bytes, at + 2) << 16;
}

std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(bytes, at));
}

// Rows of a DIB are padded to whole 32-bit words.
std::size_t RowStride(int width, int bitsPerPixel) {
  return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

struct IndexedBitmap {
  int width;
  int height;                                      // as stored: negative for top-down rows
  std::array<std::uint32_t, kMaxColours> colours;  // 0xFFRRGGBB, black past the table
  std::span<const std::uint8_t> rows;              // everything after the colour table
};

std::optional<IndexedBitmap> ParseIndexedBitmap(std::span<const std::uint8_t> dib) {
  if (dib.size() < kInfoHeaderSize) {
    return std::nullopt;
  }
  const std::uint32_t headerSize = ReadU32(dib, 0);
  const std::int32_t width = ReadI32(dib, 4);
  const std::int32_t height = ReadI32(dib, 8);
  const std::uint32_t planes = ReadU16(dib, 12);
  const std::uint32_t bitsPerPixel = ReadU16(dib, 14);
  const std::uint32_t compression = ReadU32(dib, 16);
  const std::uint32_t coloursUsed = ReadU32(dib, 32);
  if (headerSize < kInfoHeaderSize || headerSize > dib.size() || width <= 0 || width > kMaxSide ||
      height == 0 || height > kMaxSide || height < -kMaxSide || planes != 1 ||
      bitsPerPixel != kColourBits || compression != 0 || coloursUsed > kMaxColours) {
    return std::nullopt;
  }
  const std::size_t colourCount = coloursUsed == 0 ? kMaxColours : coloursUsed;
  const std::size_t tableEnd = headerSize + colourCount * 4;
  if (tableEnd > dib.size()) {
    return std::nullopt;
  }
  IndexedBitmap bitmap{width, height, {}, dib.subspan(tableEnd)};
  bitmap.colours.fill(0xFF000000u);
  for (std::size_t i = 0; i < colourCount; ++i) {
    const std::size_t at = headerSize + i * 4;  // blue, green, red, unused
    bitmap.colours[i] =
        0xFF000000u | std::uint32_t{dib[at + 2]} << 16 | std::uint32_t{dib[at + 1]} << 8 | dib[at];
  }
  return bitmap;
}

// The colour index of pixel x in a packed 4-bit row: the left pixel sits in the high half.
std::uint8_t NibbleAt(std::span<const std::uint8_t> row, int x) {
  const std::uint8_t byte = row[static_cast<std::size_t>(x) / 2];
  return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool BitAt(std::span<const std::uint8_t> row, int x) {
  const std::uint8_t byte = row[static_cast<std::size_t>(x) / 8];
  return (byte >> (7 - x % 8) & 1) != 0;
}

// Stored row of a picture of `height` rows that shows as row y from the top.
std::size_t StoredRow(int y, int height, bool bottomUp) {
  return static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
}

}  // namespace

DecodedImage DecodeDib(std::span<const std::uint8_t> dib) {
  const std::optional<IndexedBitmap> bitmap = ParseIndexedBitmap(dib);
  if (!bitmap) {
    return {};
  }
  const bool bottomUp = bitmap->height > 0;
  const int height = bottomUp ? bitmap->height : -bitmap->height;
  const std::size_t stride = RowStride(bitmap->width, kColourBits);
  if (bitmap->rows.size() / stride < static_cast<std::size_t>(height)) {
    return {};
  }
  DecodedImage image{bitmap->width, height, {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) * height);
  for (int y = 0; y < height; ++y) {
    const auto row = bitmap->rows.subspan(StoredRow(y, height, bottomUp) * stride, stride);
    for (int x = 0; x < image.width; ++x) {
      image.pixels.push_back(bitmap->colours[NibbleAt(row, x)]);
    }
  }
  return image;
}

DecodedImage DecodeIconFile(std::span<const std::uint8_t> ico) {
  // ICONDIR (reserved 0, type 1 for icons, image count), then one 16-byte
  // entry per image whose last two fields are the image's size and offset.
  constexpr std::size_t kDirSize = 6;
  constexpr std::size_t kEntrySize = 16;
  if (ico.size() < kDirSize + kEntrySize || ReadU16(ico, 0) != 0 || ReadU16(ico, 2) != 1 ||
      ReadU16(ico, 4) == 0) {
    return {};
  }
  const std::size_t imageSize = ReadU32(ico, kDirSize + 8);
  const std::size_t imageOffset = ReadU32(ico, kDirSize + 12);
  if (imageOffset > ico.size() || imageSize > ico.size() - imageOffset) {
    return {};
  }
  const auto image = ico.subspan(imageOffset, imageSize);
  const std::optional<IndexedBitmap> bitmap = ParseIndexedBitmap(image);
  // The header's height counts the colour rows and the mask rows together.
  if (!bitmap || bitmap->height <= 0 || bitmap->height % 2 != 0) {
    return {};
  }
  const int height = bitmap->height / 2;
  const std::size_t colourStride = RowStride(bitmap->width, kColourBits);
  const std::size_t maskStride = RowStride(bitmap->width, 1);
  const std::size_t colourBytes = colourStride * static_cast<std::size_t>(height);
  if (bitmap->rows.size() < colourBytes ||
      (bitmap->rows.size() - colourBytes) / maskStride < static_cast<std::size_t>(height)) {
    return {};
  }
  const auto colourRows = bitmap->rows.first(colourBytes);
  const auto maskRows = bitmap->rows.subspan(colourBytes);
  DecodedImage decoded{bitmap->width, height, {}};
  decoded.pixels.reserve(static_cast<std::size_t>(decoded.width) * height);
  for (int y = 0; y < height; ++y) {
    const std::size_t stored = StoredRow(y, height, true);
    const auto colourRow = colourRows.subspan(stored * colourStride, colourStride);
    const auto maskRow = maskRows.subspan(stored * maskStride, maskStride);
    for (int x = 0; x < decoded.width; ++x) {
      decoded.pixels.push_back(BitAt(maskRow, x) ? 0u : bitmap->colours[NibbleAt(colourRow, x)]);
    }
  }
  return decoded;
}
