// SPDX-License-Identifier: MIT
#include <cassert>
#include <cstddef>

#include "tools/indexed_picture.h"

namespace {

// Writes the low byte first, so the output is little-endian. Bits above 16 are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// Rounds the row's bit count up to a multiple of 32, then converts it to bytes, so every row ends
// on a 4-byte boundary. For example, width 5 at 4 bits is 20 bits, (20 + 31) / 32 = 1, so the row
// is 4 bytes. Width 32 at 1 bit is also 4 bytes.
std::size_t RowStride(int width, int bitsPerPixel) {
  return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Writes the 40-byte info header with 4 bits per pixel and no compression. coloursUsed fills both
// the used and the important counts.
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, std::uint32_t imageSize,
                   std::uint32_t coloursUsed) {
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  PutU16(out, 1);  // planes
  PutU16(out, 4);  // bits per pixel
  PutU32(out, 0);  // BI_RGB
  PutU32(out, imageSize);
  PutU32(out, 0);  // resolution, unknown
  PutU32(out, 0);
  PutU32(out, coloursUsed);
  PutU32(out, coloursUsed);  // colours important
}

// Each entry takes four bytes, stored as blue, green, red, then a zero. The 64 that EncodeIconFile
// adds assumes sixteen entries.
void PutPalette(std::vector<std::uint8_t>& out, const Palette16& palette) {
  for (const Rgb& colour : palette) {
    out.insert(out.end(), {colour.blue, colour.green, colour.red, 0});
  }
}

void PutColourRows(std::vector<std::uint8_t>& out, const IndexedPicture& picture) {
  const std::size_t stride = RowStride(picture.width, 4);
  // Rows go out bottom-up. An even x fills the high nibble and an odd x the low one, so indices 3
  // then 11 make the byte 0x3B. Padding bytes stay zero.
  for (int y = picture.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t index = picture.at(x, y);
      assert(index < 16);
      row[static_cast<std::size_t>(x) / 2] |= x % 2 == 0 ? index << 4 : index;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

void PutMaskRows(std::vector<std::uint8_t>& out, const IndexedPicture& picture,
                 const std::vector<std::uint8_t>& mask) {
  const std::size_t stride = RowStride(picture.width, 1);
  for (int y = picture.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < picture.width; ++x) {
      // The mask is read row-major from the top. A nonzero entry sets one bit, and the leftmost
      // pixel is the byte's most significant bit.
      if (mask[static_cast<std::size_t>(y) * picture.width + x] != 0) {
        row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeDib(const IndexedPicture& picture, const Palette16& palette) {
  std::vector<std::uint8_t> out;
  // The image size counts only the padded colour rows; there is no mask here.
  const auto imageSize = static_cast<std::uint32_t>(RowStride(picture.width, 4) * picture.height);
  PutInfoHeader(out, picture.width, picture.height, imageSize, 16);
  PutPalette(out, palette);
  PutColourRows(out, picture);
  return out;
}

std::vector<std::uint8_t> EncodeIconFile(const IndexedPicture& picture,
                                         const std::vector<std::uint8_t>& mask,
                                         const Palette16& palette) {
  // The directory entry stores width and height in one byte each.
  assert(picture.width <= 255 && picture.height <= 255);
  assert(mask.size() == picture.indices.size());
  const std::size_t colourBytes = RowStride(picture.width, 4) * picture.height;
  const std::size_t maskBytes = RowStride(picture.width, 1) * picture.height;
  // The image is the 40-byte info header, the 64-byte palette, the colour rows and the mask rows.
  const auto imageBytes = static_cast<std::uint32_t>(40 + 64 + colourBytes + maskBytes);

  std::vector<std::uint8_t> out;
  PutU16(out, 0);  // reserved
  PutU16(out, 1);  // an icon, not a cursor
  PutU16(out, 1);  // one image
  out.push_back(static_cast<std::uint8_t>(picture.width));
  out.push_back(static_cast<std::uint8_t>(picture.height));
  out.push_back(16);  // colours
  out.push_back(0);
  PutU16(out, 1);  // planes
  PutU16(out, 4);  // bits per pixel
  PutU32(out, imageBytes);
  // The 6-byte file header plus the 16-byte directory entry puts the image at offset 22.
  PutU32(out, 6 + 16);  // the image follows the one directory entry
  // The header's height counts the colour rows and the mask rows.
  PutInfoHeader(out, picture.width, picture.height * 2,
                static_cast<std::uint32_t>(colourBytes + maskBytes), 0);
  PutPalette(out, palette);
  PutColourRows(out, picture);
  PutMaskRows(out, picture, mask);
  return out;
}
