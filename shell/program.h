// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/orbit_params.h"
#include "model/orbit_state.h"
#include "shell/command_gate.h"
#include "shell/frame_pacer.h"
#include "view/canvas.h"
#include "view/plot_step.h"

class Platform;

// Flags of the main window's commands, each 0 or 1.
struct CommandFlags {
  // The start-up picture is still on the canvas.
  std::int32_t SplashShown = 1;
  // Set by the confirmation dialog's go button.
  std::int32_t RunConfirmed = 0;
};

// Everything the program keeps from start-up to exit; one instance.
struct Program {
  Platform& platform;
  Canvas& canvas;
  OrbitState orbit{};
  PlotMemory plot{};
  // What the parameter dialog shows, remembered in full between Starts.
  OrbitParams params{};
  CommandFlags flags{};
  // Simulated years a run draws per second of real time; 0 draws at once.
  // Set at start-up, kept while the program runs.
  double pace = kDefaultPace;
  CommandGate gate{};
  // The run in progress, told the user's controls by the platform.
  FramePacer pacer{};
};
