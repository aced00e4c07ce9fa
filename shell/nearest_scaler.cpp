// SPDX-License-Identifier: MIT
#include "shell/nearest_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Each target index maps to the source index under its centre: at scale 2, target 3 gives
// floor(3.5/2)=1. Past the scaled source the clamp holds the last index: with a source of 4,
// target 9 gives floor(4.75)=4, clamped to 3. A negative target yields an empty map.
std::vector<int> SourceIndices(int target, int source, double scale) {
  std::vector<int> indices(static_cast<std::size_t>(std::max(target, 0)));
  for (int i = 0; i < target; ++i) {
    const int under = static_cast<int>(std::floor((i + 0.5) / scale));
    indices[static_cast<std::size_t>(i)] = std::clamp(under, 0, source - 1);
  }
  return indices;
}

}  // namespace

// For a 1300 x 900 area and a 640 x 480 picture: 1300/640=2 and 900/480=1, so the factor is 1. An
// area smaller than the picture still gives 1.
int WholeFactor(int width, int height, int pictureWidth, int pictureHeight) {
  return std::max(1, std::min(width / pictureWidth, height / pictureHeight));
}

void NearestScaler::Fit(int sourceWidth, int sourceHeight, int width, int height, double scale) {
  sourceColumns_ = SourceIndices(width, sourceWidth, scale);
  sourceRows_ = SourceIndices(height, sourceHeight, scale);
}

void NearestScaler::Scale(const std::uint32_t* source, int sourceStride, std::uint32_t* target,
                          int targetStride, PixelSpan area) const {
  const int left = std::max(area.left, 0);
  const int top = std::max(area.top, 0);
  // Clipping to the maps' sizes keeps every index within the target that Fit was given.
  const int right = std::min(area.right, static_cast<int>(sourceColumns_.size()));
  const int bottom = std::min(area.bottom, static_cast<int>(sourceRows_.size()));
  if (left >= right) {
    return;
  }
  const auto bytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * targetStride;
    const int sourceRow = sourceRows_[static_cast<std::size_t>(y)];
    // A row that shows the same source row as the one above is a copy of it.
    if (y > top && sourceRow == sourceRows_[static_cast<std::size_t>(y) - 1]) {
      std::memcpy(row + left, row - targetStride + left, bytes);
      continue;
    }
    const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(sourceRow) * sourceStride;
    for (int x = left; x < right; ++x) {
      row[x] = from[sourceColumns_[static_cast<std::size_t>(x)]];
    }
  }
}
