// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The start-up picture: a 16-colour device-independent bitmap of 233 x 292
// pixels without file header, as a bitmap resource holds it (see DecodeDib).
std::span<const std::uint8_t> StartupPictureDib();

// The program icon as an icon file: one 32 x 32, 16-colour image with its mask.
std::span<const std::uint8_t> IconFile();

// The icon group would list its one image under this identifier.
inline constexpr std::uint16_t kIconImageIdInGroup = 1;

// Lookups by resource name, without regard to case; empty when there is none.
std::span<const std::uint8_t> FindBitmap(std::string_view name);
std::span<const std::uint8_t> FindIcon(std::string_view name);
