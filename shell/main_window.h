// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "shell/platform.h"
#include "shell/program.h"

// The outer size and position every platform's main window asks for.
inline constexpr int kMainWindowX = 20;
inline constexpr int kMainWindowY = 20;
inline constexpr int kMainWindowOuterWidth = 640;
inline constexpr int kMainWindowOuterHeight = 480;

// The main window procedure: WM_COMMAND carries a command identifier (CMD_*)
// in the low 16 bits of wParam; identifiers it does not know do nothing.
// WM_DESTROY ends the event loop. Returns 0 for every message it handles.
std::intptr_t MainWndProc(Program& program, std::uint32_t message, std::uintptr_t wParam);

// The main window's title in each state of a run.
std::string WindowTitle(RunState state);
