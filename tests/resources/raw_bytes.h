// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Reads the stored files field by field, independently of the decoders under test.
inline std::uint32_t U16At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8;
}

inline std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return U16At(bytes, at) | U16At(bytes, at + 2) << 16;
}

// Colour index of pixel (x, y), y from the top, in 4-bit rows stored bottom-up.
inline int IndexAt(std::span<const std::uint8_t> rows, std::size_t stride, int height, int x,
                   int y) {
  const std::uint8_t byte = rows[static_cast<std::size_t>(height - 1 - y) * stride + x / 2];
  return x % 2 == 0 ? byte >> 4 : byte & 0xF;
}
