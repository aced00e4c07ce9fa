// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// GIF's LZW for a palette of 8, giflib writing the file around it: its own
// encoder looks each string up in a hash table, where a table indexed by code
// and pixel does for 8 colours at a fraction of the cost. The codes are those
// of any GIF encoder: a clear code first, codes widening from 4 bits as the
// dictionary passes each power of two, a clear code when it is full at 4095,
// and the end code last.
class GifLzw {
 public:
  static constexpr int kPixelBits = 3;
  static constexpr int kClear = 1 << kPixelBits;
  static constexpr int kEnd = kClear + 1;
  static constexpr int kLastCode = 4095;

  void Begin() {
    next_.resize(std::size_t{kLastCode + 1} * kClear);
    blocks_.clear();
    block_ = 0;
    bits_ = 0;
    bitCount_ = 0;
    Reset();
    Emit(kClear);
    current_ = -1;
  }

  void Put(const std::uint8_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const int pixel = pixels[i];
      if (current_ < 0) {
        current_ = pixel;
        continue;
      }
      const int child = next_[static_cast<std::size_t>(current_) * kClear + pixel];
      if (child != 0) {
        current_ = child;
        continue;
      }
      Emit(current_);
      next_[static_cast<std::size_t>(current_) * kClear + pixel] =
          static_cast<std::uint16_t>(++last_);
      if (last_ >= 1 << width_) {
        ++width_;
      }
      if (last_ == kLastCode) {
        Emit(kClear);
        Reset();
      }
      current_ = pixel;
    }
  }

  // The compressed data as GIF sub-blocks, each after its length byte.
  const std::vector<std::uint8_t>& End() {
    if (current_ >= 0) {
      Emit(current_);
      // The decoder makes an entry for the code just read, and may widen.
      if (last_ + 1 >= 1 << width_ && width_ < 12) {
        ++width_;
      }
    }
    Emit(kEnd);
    if (bitCount_ > 0) {
      Byte(static_cast<std::uint8_t>(bits_));
    }
    if (block_ != 0) {
      blocks_[block_ - 1] = static_cast<std::uint8_t>(blocks_.size() - block_);
    }
    return blocks_;
  }

 private:
  void Reset() {
    std::fill(next_.begin(), next_.end(), 0);
    width_ = kPixelBits + 1;
    last_ = kEnd;
  }

  void Emit(int code) {
    bits_ |= static_cast<std::uint32_t>(code) << bitCount_;
    bitCount_ += width_;
    while (bitCount_ >= 8) {
      Byte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      bitCount_ -= 8;
    }
  }

  // Sub-blocks hold at most 255 bytes: each starts with a length byte that is
  // filled in when it is full.
  void Byte(std::uint8_t byte) {
    if (block_ == 0 || blocks_.size() - block_ == 255) {
      if (block_ != 0) {
        blocks_[block_ - 1] = 255;
      }
      blocks_.push_back(0);
      block_ = blocks_.size();
    }
    blocks_.push_back(byte);
  }

  std::vector<std::uint16_t> next_;
  std::vector<std::uint8_t> blocks_;
  std::size_t block_ = 0;  // just past the length byte of the block being filled
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  int width_ = kPixelBits + 1;
  int last_ = kEnd;
  int current_ = -1;
};
