// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "shell/platform.h"
#include "shell/program.h"

// The parameter dialog: shows the remembered values with 3 significant digits
// and, on its button, reads the five fields and remembers them for the Start
// that opened it. A time step or duration a run cannot finish
// with is refused with a message, and the dialog stays open as it was typed.
bool ParamsDlgProc(Program& program, DialogHandle dialog, std::uint32_t message,
                   std::uintptr_t wParam);

// The confirmation dialog: shows the step count and sets RunConfirmed on its
// go button.
bool ReadyDlgProc(Program& program, DialogHandle dialog, std::uint32_t message,
                  std::uintptr_t wParam);

// The about box.
bool AboutDlgProc(Program& program, DialogHandle dialog, std::uint32_t message,
                  std::uintptr_t wParam);
