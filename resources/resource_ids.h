// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Commands the main window handles; the first four come from the menu.
enum CommandId : std::uint16_t {
  CMD_START = 1001,
  CMD_ERASE = 1002,
  CMD_QUIT = 1003,
  CMD_ABOUT = 1004,
  CMD_CONFIRM = 1005,
  CMD_RUN = 1010,
};

// Dialog controls, one group per dialog.
enum ControlId : std::uint16_t {
  IDC_ABOUT_OK = 100,
  IDC_PARAMS_GO = 200,
  IDC_READY_WAIT = 1020,
  IDC_READY_GO = 1021,
  IDC_DISTANCE = 2000,
  IDC_SPEED = 2001,
  IDC_DURATION = 2002,
  IDC_TIMESTEP = 2003,
  IDC_MARKER_INTERVAL = 2004,
  IDC_ITERATIONS = 2112,
  IDC_NONE = 65535,
};
