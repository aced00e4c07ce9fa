// SPDX-License-Identifier: MIT
#include "resources/binary_resources.h"

#include <cstddef>

#include "resources/resource_names.h"

// Defined in the sources the build generates from the committed binary files.
extern const std::uint8_t kStartupPictureDibBytes[];
// Each array pairs with the byte count declared after it, so the spans below cover exactly that
// many bytes and no more.
extern const std::size_t kStartupPictureDibSize;
extern const std::uint8_t kIconFileBytes[];
extern const std::size_t kIconFileSize;

std::span<const std::uint8_t> StartupPictureDib() {
  return {kStartupPictureDibBytes, kStartupPictureDibSize};
}

std::span<const std::uint8_t> IconFile() {
  return {kIconFileBytes, kIconFileSize};
}

// Only one bitmap name is known. Names compare without regard to ASCII case, so "mybitmap" finds
// the picture; any other name gives an empty span.
std::span<const std::uint8_t> FindBitmap(std::string_view name) {
  return ResourceNamesMatch(name, kStartupPictureName) ? StartupPictureDib()
                                                       : std::span<const std::uint8_t>{};
}

// Same rule as FindBitmap, with the icon's name.
std::span<const std::uint8_t> FindIcon(std::string_view name) {
  return ResourceNamesMatch(name, kIconName) ? IconFile() : std::span<const std::uint8_t>{};
}
