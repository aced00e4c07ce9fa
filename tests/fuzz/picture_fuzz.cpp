// SPDX-License-Identifier: MIT
// The bitmap and icon decoders on any bytes: the picture they give is either
// empty or whole, with a pixel for every place of its size.
#include <cstddef>
#include <cstdint>
#include <span>

#include "resources/dib.h"
#include "tests/fuzz/fuzz_require.h"

namespace {

void CheckDecoded(const DecodedImage& image) {
  if (image.empty()) {
    Require(image.width == 0 && image.height == 0);
    return;
  }
  Require(image.width > 0 && image.height > 0);
  Require(image.pixels.size() ==
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
#if defined(ORBIT_FUZZ_ICON)
  CheckDecoded(DecodeIconFile(bytes));
#else
  CheckDecoded(DecodeDib(bytes));
#endif
  return 0;
}
