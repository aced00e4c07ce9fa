// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// Writes an 8-bit RGB PNG. The file appears whole or not at all: it is
// written beside the target under a temporary name and renamed at the end.
// On failure returns false and says why in `error`.
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              std::string& error);
