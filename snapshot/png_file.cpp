// SPDX-License-Identifier: MIT
#include "snapshot/png_file.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "snapshot/png_file_deflate.h"

namespace {

// The CRC-32 table for the reflected polynomial 0xEDB88320 that PNG chunks use, built at compile
// time.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}();

// Chains across calls: PutChunk runs it over the type and then the data from 0xFFFFFFFF, and
// inverts the result at the end.
std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
  for (const char byte : bytes) {
    crc = kCrcTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

// Big-endian, as PNG stores its integers.
void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>(value >> shift));
  }
}

void PutChunk(OutputFile& file, std::string_view type, std::string_view data) {
  std::string head;
  PutU32(head, static_cast<std::uint32_t>(data.size()));
  head.append(type);
  file.Write(head);
  file.Write(data);
  std::string tail;
  // The CRC covers the type and data but not the length.
  PutU32(tail, Crc(Crc(0xFFFFFFFFu, type), data) ^ 0xFFFFFFFFu);
  file.Write(tail);
}

// The picture as indices into the colours it has, in the order they first
// appear; `palette` stays empty when there are more than 256.
struct Indexed {
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> indices;
};

Indexed IndexColours(SlideRows& slide) {
  Indexed indexed;
  indexed.indices.resize(static_cast<std::size_t>(slide.width()) * slide.height());
  std::vector<std::uint32_t> seen;
  std::uint8_t* out = indexed.indices.data();
  // With seen still empty, the first pixel is looked up even when it equals this initial 0.
  std::uint32_t lastPixel = 0;
  std::size_t lastIndex = 0;
  for (int y = 0; y < slide.height(); ++y) {
    const std::uint32_t* row = slide.Row(y);
    for (int x = 0; x < slide.width(); ++x) {
      // Runs of one colour are the rule: look up only where the colour changes.
      if (seen.empty() || row[x] != lastPixel) {
        // A linear search over at most 256 colours; reaching index 256 means a 257th colour, and
        // the empty result sends WritePng to RGB.
        lastIndex = 0;
        while (lastIndex < seen.size() && seen[lastIndex] != row[x]) {
          ++lastIndex;
        }
        if (lastIndex == 256) {
          return {};
        }
        if (lastIndex == seen.size()) {
          seen.push_back(row[x]);
        }
        lastPixel = row[x];
      }
      *out++ = static_cast<std::uint8_t>(lastIndex);
    }
  }
  for (const std::uint32_t pixel : seen) {
    indexed.palette.push_back(RgbOf(pixel));
  }
  return indexed;
}

// The depth for palette images; for example, 3 colours take 2 bits, 5 take 4 and 17 take 8.
int BitsFor(std::size_t colours) {
  return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Each row goes out once with no filter; its copies for the scale go out
// with the "up" filter, as zeros that compress to next to nothing.
class RowWriter {
 public:
  // Each buffer is a filter byte followed by the row; row_'s filter byte stays 0, no filter.
  RowWriter(OutputFile& file, std::size_t rowBytes)
      : file_(file), row_(rowBytes + 1), copy_(rowBytes + 1, 0) {
    // Filter 2 (up) with all-zero bytes makes each copy decode as the row above it.
    copy_[0] = 2;
  }
  std::uint8_t* row() { return row_.data() + 1; }
  bool Put(int copies) {
    bool ok = Add(row_);
    for (int i = 1; i < copies; ++i) {
      // Copies stop at the first failure; false then ends the caller's row loop.
      ok = ok && Add(copy_);
    }
    return ok;
  }
  bool Finish() {
    const bool ok = deflate_.Finish(compressed_);
    // The rest of the stream goes out as the last IDAT, even after a failure.
    PutChunk(file_, "IDAT", compressed_);
    return ok;
  }

 private:
  bool Add(const std::vector<std::uint8_t>& bytes) {
    const bool ok = deflate_.Add(bytes.data(), bytes.size(), compressed_);
    // IDAT chunks are cut at about 64 KiB of compressed data; decoders join consecutive IDATs into
    // one stream.
    if (compressed_.size() >= kChunkSize) {
      PutChunk(file_, "IDAT", compressed_);
      compressed_.clear();
    }
    return ok;
  }

  static constexpr std::size_t kChunkSize = 1 << 16;
  OutputFile& file_;
  std::vector<std::uint8_t> row_, copy_;
  PngDeflate deflate_;
  std::string compressed_;
};

void PutHeader(OutputFile& file, std::uint32_t width, std::uint32_t height, int bits,
               int colourType) {
  // The eight-byte signature that begins every PNG.
  file.Write("\x89PNG\r\n\x1a\n");
  std::string header;
  PutU32(header, width);
  PutU32(header, height);
  // Bit depth, colour type; deflate, the standard filters, no interlacing.
  header += {static_cast<char>(bits), static_cast<char>(colourType), 0, 0, 0};
  PutChunk(file, "IHDR", header);
}

bool WritePaletteRows(SlideRows& slide, int scale, const Indexed& indexed, OutputFile& file) {
  const int bits = BitsFor(indexed.palette.size());
  const std::size_t width = static_cast<std::size_t>(slide.width()) * scale;
  PutHeader(file, static_cast<std::uint32_t>(width),
            static_cast<std::uint32_t>(slide.height()) * scale, bits, 3);
  std::string palette;
  for (const Rgb& rgb : indexed.palette) {
    palette +=
        {static_cast<char>(rgb.red), static_cast<char>(rgb.green), static_cast<char>(rgb.blue)};
  }
  PutChunk(file, "PLTE", palette);
  const int perByte = 8 / bits;
  // Row bytes round up; for example, 5 pixels at 2 bits pack 4 per byte, so take 2 bytes.
  RowWriter rows(file, (width + perByte - 1) / perByte);
  std::vector<std::uint8_t> scaled(width);
  bool ok = true;
  for (int y = 0; y < slide.height() && ok; ++y) {
    ScaleRow(indexed.indices.data() + static_cast<std::size_t>(y) * slide.width(), slide.width(),
             scale, scaled.data());
    std::uint8_t* out = rows.row();
    // Pixels fill each byte from its high bits.
    for (std::size_t x = 0; x < width; x += perByte) {
      std::uint8_t byte = 0;
      for (int i = 0; i < perByte; ++i) {
        // Past the row's end, zero bits pad the last byte; for example, at 2 bits the indices 1,
        // 2, 3 give 0b01101100.
        byte = static_cast<std::uint8_t>(byte << bits | (x + i < width ? scaled[x + i] : 0));
      }
      *out++ = byte;
    }
    ok = rows.Put(scale);
  }
  return rows.Finish() && ok;
}

bool WriteRgbRows(SlideRows& slide, int scale, OutputFile& file) {
  const std::size_t width = static_cast<std::size_t>(slide.width()) * scale;
  PutHeader(file, static_cast<std::uint32_t>(width),
            static_cast<std::uint32_t>(slide.height()) * scale, 8, 2);
  RowWriter rows(file, width * 3);
  std::vector<std::uint32_t> scaled(width);
  bool ok = true;
  for (int y = 0; y < slide.height() && ok; ++y) {
    ScaleRow(slide.Row(y), slide.width(), scale, scaled.data());
    std::uint8_t* out = rows.row();
    for (const std::uint32_t pixel : scaled) {
      const Rgb rgb = RgbOf(pixel);
      *out++ = rgb.red;
      *out++ = rgb.green;
      *out++ = rgb.blue;
    }
    ok = rows.Put(scale);
  }
  return rows.Finish() && ok;
}

}  // namespace

bool WritePng(SlideRows& slide, int scale, OutputFile& file, std::string& error) {
  // The whole picture is indexed before any byte is written, so the format is settled first.
  const Indexed indexed = IndexColours(slide);
  const bool ok = indexed.palette.empty() ? WriteRgbRows(slide, scale, file)
                                          : WritePaletteRows(slide, scale, indexed, file);
  if (ok) {
    PutChunk(file, "IEND", {});
  } else {
    // ok reflects only the compressor; a failed write is kept by the OutputFile and reported by
    // its Finish.
    error = "cannot encode the PNG";
  }
  return ok;
}
