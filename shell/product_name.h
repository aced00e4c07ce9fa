// SPDX-License-Identifier: MIT
#pragma once

// The program's name, as its title bar and its messages show it.
inline constexpr const char* kProductName = "Orbit Simulator";
